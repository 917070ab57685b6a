#pragma once

#include <QString>
#include <vector>

namespace tessaly::features::chat {

// What the signed-in user is in the room, for the member rows' menus.
struct MemberViewer {
    QString userId;
    bool joined = false;
    int powerLevel = 0;
    // From the room's power levels (50 when they set none).
    int kickLevel = 50;
    int banLevel = 50;
};

struct MemberRowFacts {
    QString userId;
    // join, invite or ban.
    QString membership;
    int powerLevel = 0;
};

enum class MemberRole { owner, deputy, invited, banned, member };

// Owner from 100, deputy from 50; the role line's first match.
MemberRole memberRole(const MemberRowFacts& member);
QString memberRoleLabel(MemberRole role);
// The chip after the name: the owner's or deputy's label, else empty.
QString memberRoleChip(int powerLevel);

struct MemberMenuEntry {
    // view_profile, direct_chat, copy_id, kick, ban or unban.
    QString value;
    QString label;
    // A divider goes before it.
    bool divided = false;
    bool operator==(const MemberMenuEntry&) const = default;
};

// The row's options. Removing, revoking an invitation, banning and
// unbanning are offered only as the Matrix rules let the user act on that
// member: the room's kick or ban level, and a member below the user.
std::vector<MemberMenuEntry> memberMenuEntries(const MemberRowFacts& member, const MemberViewer& viewer);
// "Sao chép ID: " and the id, cut after 18 characters with "…".
QString copyIdLabel(const QString& userId);

} // namespace tessaly::features::chat
