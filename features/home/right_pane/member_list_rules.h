#pragma once

#include <QString>
#include <vector>

namespace tessaly::features::home {

// A group's roles by power level: the leader from 100, the deputy from 50.
inline constexpr int kLeaderLevel = 100;
inline constexpr int kDeputyLevel = 50;

// One member of the room as the pane lists it. The membership is the one
// the room's member state (else the member snapshot) gives: a member the
// client holds no state of is not taken as joined.
struct PaneMember {
    QString userId;
    QString name;
    // join, invite, leave, ban or knock.
    QString membership;
    int powerLevel = 0;
    QString avatarUrl;
    bool operator==(const PaneMember&) const = default;
};

struct PaneMemberGroups {
    // The first `limit` joined members that match, the user first, then by
    // level, name and id.
    std::vector<PaneMember> joined;
    // How many joined members matched in all.
    int joinedMatches = 0;
    std::vector<PaneMember> invited;
    std::vector<PaneMember> banned;
};

// The query is trimmed and lower-cased; empty lets everyone through.
bool paneMemberMatches(const PaneMember& member, const QString& query);
PaneMemberGroups groupPaneMembers(const std::vector<PaneMember>& members, const QString& query,
                                  const QString& ownUserId, int limit);

// One line of the member section as the list draws it.
struct PaneMemberRow {
    enum class Kind { Member, More, Heading };
    Kind kind = Kind::Member;
    // joined, invited or banned.
    QString group;
    PaneMember member;
    bool operator==(const PaneMemberRow&) const = default;
};

// The shown joined members, the "more" line while more matched, then the
// invited and the banned members, each group under its heading.
std::vector<PaneMemberRow> paneMemberRows(const PaneMemberGroups& groups);

// What the room's m.room.power_levels let the signed-in user do.
struct PaneViewer {
    QString userId;
    bool joined = false;
    int powerLevel = 0;
    int kickLevel = 50;
    int banLevel = 50;
    // May send m.room.power_levels.
    bool mayChangeLevels = false;
    bool operator==(const PaneViewer&) const = default;
};

struct PaneMemberMenuEntry {
    QString value;
    QString label;
    // "", "green", "orange" or "red".
    QString tone;
    // A divider goes before it.
    bool divided = false;
    // The level a role entry sets, with the role's name.
    int level = 0;
    QString roleName;
    bool operator==(const PaneMemberMenuEntry&) const = default;
};

// The row's options. Role, removal and ban entries are offered only where
// the server would take them: a joined member below the user, and the
// user's level at the room's kick, ban or power-level rights. Invited and
// banned members get none of the role or removal entries, only the
// invitation's withdrawal or the unban.
std::vector<PaneMemberMenuEntry> paneMemberMenu(const PaneMember& member, const PaneViewer& viewer);

// What replaces the presence line: a ban, a departure or an invitation.
QString membershipNote(const QString& membership);

} // namespace tessaly::features::home
