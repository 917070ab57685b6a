#pragma once

#include "core/rooms/people/room_members_snapshot_store.h"
#include "features/home/right_pane/member_list_rules.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct RoomChanges;
}

namespace tessaly::features::home {

class PaneRoom;

// The name the pane shows for a member's display name: the cleaned id when
// the name is none, or raw.
QString paneMemberName(const QString& displayName, const QString& userId);

// Every member of the pane's room as the list shows it, kept between reads:
// a page or a search regroups these, a sync re-reads only the members its
// state names. Reading all of a room of thousands takes longer than a frame.
class PaneMemberRoster {
public:
    explicit PaneMemberRoster(const PaneRoom& room) : room_(room) {}

    // All of them again: the snapshot's members with the room's state.
    void reload(const std::optional<core::RoomMembersSnapshot>& snapshot);
    // The members whose state the sync brings the room, read again from the
    // store. False when it changes them all (the power levels): reload then.
    bool apply(const platform::matrix::RoomChanges& changes);
    void clear();

    // In no order; the rules sort them.
    const std::vector<PaneMember>& members() const { return members_; }

private:
    void put(PaneMember member);

    const PaneRoom& room_;
    std::vector<PaneMember> members_;
    QHash<QString, std::size_t> places_;
    bool loaded_ = false;
};

} // namespace tessaly::features::home
