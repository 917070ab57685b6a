/*
 * Decides which sort orders each contacts tab offers and turns modes into menu text or names and
 * back. The names come from Qt's meta-object data, so renaming an enumerator changes what
 * sortModeName() returns and what sortModeFromName() accepts.
 */
#include "features/contacts/models/contact_sort_mode.h"

#include <QMetaEnum>

namespace tessaly::features::contacts {

QList<ContactSortMode> offeredSortModes(ContactsTab tab)
{
    using enum ContactSortMode;
    switch (tab) {
    case ContactsTab::direct:
        return {recent, unreadFirst, nameAscending, onlineFirst};
    case ContactsTab::contacts:
        return {nameAscending, onlineFirst, recentContact};
    case ContactsTab::groups:
        return {recent, unreadFirst, nameAscending, memberCountDescending, managedFirst};
    }
    // Reached only by a value outside the enum; the empty list makes offersSortMode() answer false
    // for every mode.
    return {};
}

bool offersSortMode(ContactsTab tab, ContactSortMode mode)
{
    return offeredSortModes(tab).contains(mode);
}

// Each default must also stand in that tab's list in offeredSortModes(), so change the two
// together.
ContactSortMode defaultSortMode(ContactsTab tab)
{
    return tab == ContactsTab::contacts ? ContactSortMode::nameAscending : ContactSortMode::recent;
}

QString sortModeLabel(ContactSortMode mode)
{
    switch (mode) {
    case ContactSortMode::recent:
        return QStringLiteral("Gần đây");
    case ContactSortMode::unreadFirst:
        return QStringLiteral("Chưa đọc trước");
    case ContactSortMode::nameAscending:
        return QStringLiteral("Tên A→Z");
    case ContactSortMode::onlineFirst:
        return QStringLiteral("Đang trực tuyến trước");
    case ContactSortMode::recentContact:
        return QStringLiteral("Gần đây liên hệ");
    case ContactSortMode::memberCountDescending:
        return QStringLiteral("Đông thành viên nhất");
    case ContactSortMode::managedFirst:
        return QStringLiteral("Nhóm tôi quản trị");
    }
    return {};
}

QString sortModeName(ContactSortMode mode)
{
    return QString::fromLatin1(QMetaEnum::fromType<ContactSortMode>().valueToKey(int(mode)));
}

std::optional<ContactSortMode> sortModeFromName(const QString& name)
{
    // The comparison is case-sensitive: "recent" is found, "Recent" gives nullopt. A name found
    // here may still be a mode that a given tab does not offer, which offersSortMode() can tell.
    const QMetaEnum modes = QMetaEnum::fromType<ContactSortMode>();
    for (int i = 0; i < modes.keyCount(); ++i) {
        if (name == QLatin1String(modes.key(i)))
            return ContactSortMode(modes.value(i));
    }
    return std::nullopt;
}

QString contactsTabName(ContactsTab tab)
{
    return QString::fromLatin1(QMetaEnum::fromType<ContactsTab>().valueToKey(int(tab)));
}

} // namespace tessaly::features::contacts
