#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::contacts {

// The tabs of the contacts screen and the orders their lists can take; QML
// reads both as ContactSort.<value>.
namespace ContactSort {
Q_NAMESPACE
QML_ELEMENT

enum class ContactsTab { direct, contacts, groups };
Q_ENUM_NS(ContactsTab)

enum class ContactSortMode {
    recent,
    unreadFirst,
    nameAscending,
    onlineFirst,
    recentContact,
    memberCountDescending,
    managedFirst,
};
Q_ENUM_NS(ContactSortMode)

} // namespace ContactSort

using ContactSort::ContactSortMode;
using ContactSort::ContactsTab;

// The modes a tab offers, in menu order.
QList<ContactSortMode> offeredSortModes(ContactsTab tab);
bool offersSortMode(ContactsTab tab, ContactSortMode mode);
ContactSortMode defaultSortMode(ContactsTab tab);
// The menu text of a mode.
QString sortModeLabel(ContactSortMode mode);
// The enumerator's own name, as stored.
QString sortModeName(ContactSortMode mode);
// Only an exact name counts.
std::optional<ContactSortMode> sortModeFromName(const QString& name);
QString contactsTabName(ContactsTab tab);

} // namespace tessaly::features::contacts
