#pragma once

#include "core/rooms/list/room_info.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tessaly::features::contacts {

class ContactsScreenController;

// The groups tab: its rooms in the tab's order, or the room list's state.
class ContactsGroupsTab : public QObject {
    Q_OBJECT
    // "loading", "data" or "error", as the room list is.
    Q_PROPERTY(QString status READ status NOTIFY rowsChanged)
    // The list's rows by "kind": header (title), loading and retry (text),
    // empty, group (roomId, title, avatarUrl, memberText, path).
    Q_PROPERTY(QVariantList items READ items NOTIFY rowsChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY rowsChanged)

public:
    explicit ContactsGroupsTab(ContactsScreenController& screen);

    QString status() const { return status_; }
    QVariantList items() const { return items_; }
    int groupCount() const { return groupCount_; }

    // What a row says under its title.
    static QString memberText(const std::optional<int>& joinedMemberCount);

Q_SIGNALS:
    void rowsChanged();

private:
    void rebuild();
    std::vector<core::RoomInfo> orderedGroups(const std::vector<core::RoomInfo>& rooms) const;

    ContactsScreenController& screen_;
    platform::Subscription rooms_;
    platform::Subscription mode_;
    QString status_;
    QVariantList items_;
    int groupCount_ = 0;
};

} // namespace tessaly::features::contacts
