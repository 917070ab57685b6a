#pragma once

#include "features/home/room_list/quick_room_filter.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::home {

// The filters offered, in order; invites only while there are some or it is the current one.
std::vector<QuickRoomFilter> offeredQuickFilters(QuickRoomFilter current, int inviteCount);
// The label, with " (count)" for a count of 1 or more.
QString quickFilterText(QuickRoomFilter filter, int count, const core::L10n& l10n);
// The menu's mark-all-read entry, with the unread count when there is one.
QString markAllReadEntryText(int unreadCount);

// The chips of the filter bar and the entries of the filter menu, for QML.
class QuickRoomFilterChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Each chip as filter, text, count (-1 for none) and amber.
    Q_INVOKABLE QVariantList barChips(const QString& current, int unreadCount, int inviteCount,
                                      const QString& languageCode) const;
    // Each entry as filter, text (always Vietnamese), icon and checked.
    Q_INVOKABLE QVariantList menuEntries(const QString& current, int unreadCount, int inviteCount) const;
    Q_INVOKABLE QString markAllReadText(int unreadCount) const { return markAllReadEntryText(unreadCount); }
};

} // namespace tessaly::features::home
