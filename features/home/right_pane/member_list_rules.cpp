/*
 * Turns a room's members into what the pane draws: sorted groups, the rows of the list and the
 * menu of each row. The path runs from groupPaneMembers, which filters, sorts and cuts, to
 * paneMemberRows, which flattens the groups into lines. paneMemberMenu and membershipNote work per
 * member and need no groups. Nothing here keeps state, so the same input gives the same output.
 */
#include "features/home/right_pane/member_list_rules.h"

#include "core/utils/vietnamese_text.h"
#include "features/chat/room_header/room_member_rules.h"

#include <algorithm>

namespace tessaly::features::home {
namespace {

// Sorts by the rank, then the lower-cased name and the id. Each name is
// lowered once, not at every comparison: a room may hold thousands.
template <class Rank>
void sortMembers(std::vector<PaneMember>& members, Rank rank)
{
    struct Keyed {
        std::pair<int, int> rank;
        QString name;
        PaneMember member;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(members.size());
    for (PaneMember& member : members) {
        // Rank and name are read before the member is moved into its key on the next lines.
        const std::pair<int, int> memberRank = rank(member);
        QString name = member.name.toLower();
        keyed.push_back({memberRank, std::move(name), std::move(member)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Pairs compare by the first number, then the second, and the lower one comes first.
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.name != b.name)
            return a.name < b.name;
        // std::sort isn't stable, so without the id two members with the same name could swap
        // places between calls.
        return a.member.userId < b.member.userId;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        members[i] = std::move(keyed[i].member);
}

// Opens a group of entries behind one divider.
class MenuGroup {
public:
    // Keeps a reference, so the vector must outlive the group. Opening a group adds nothing: one
    // that gets no entry leaves no divider behind.
    explicit MenuGroup(std::vector<PaneMemberMenuEntry>& entries) : entries_(entries) {}
    void add(PaneMemberMenuEntry entry)
    {
        // Overwrites whatever the caller put in this field; only the first entry of the group gets
        // the divider.
        entry.divided = first_;
        first_ = false;
        entries_.push_back(std::move(entry));
    }

private:
    std::vector<PaneMemberMenuEntry>& entries_;
    bool first_ = true;
};

} // namespace

bool paneMemberMatches(const PaneMember& member, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    // The id is matched as a plain substring: " LAN " becomes "lan" and finds any id that holds
    // these letters.
    return wanted.isEmpty() || core::VietnameseText::matches(member.name, wanted)
        || member.userId.toLower().contains(wanted);
}

// A member whose membership is none of join, invite and ban, such as leave or knock, lands in no
// group.
PaneMemberGroups groupPaneMembers(const std::vector<PaneMember>& members, const QString& query,
                                  const QString& ownUserId, int limit)
{
    PaneMemberGroups groups;
    std::vector<PaneMember> joined;
    for (const PaneMember& member : members) {
        if (!paneMemberMatches(member, query))
            continue;
        if (member.membership == QStringLiteral("join"))
            joined.push_back(member);
        else if (member.membership == QStringLiteral("invite"))
            groups.invited.push_back(member);
        else if (member.membership == QStringLiteral("ban"))
            groups.banned.push_back(member);
    }
    // The user first, then by level, name and id.
    sortMembers(joined, [&](const PaneMember& member) {
        // The level is negated so that higher ones sort first. The user at level 0 gives (0, 0), a
        // leader (1, -100) and a deputy (1, -50), so the user stands above both.
        return std::pair(member.userId == ownUserId ? 0 : 1, -member.powerLevel);
    });
    // Equal ranks leave the order to the name and the id.
    const auto byNameOnly = [](const PaneMember&) { return std::pair(0, 0); };
    sortMembers(groups.invited, byNameOnly);
    sortMembers(groups.banned, byNameOnly);
    // Counted before the cut below: with 120 matches and a limit of 50 this stays 120 while 50 are
    // kept, which is how paneMemberRows knows there are more.
    groups.joinedMatches = int(joined.size());
    // A negative limit would turn into a huge size in resize, so it counts as 0.
    if (int(joined.size()) > limit)
        joined.resize(std::max(limit, 0));
    groups.joined = std::move(joined);
    return groups;
}

std::vector<PaneMemberRow> paneMemberRows(const PaneMemberGroups& groups)
{
    using Kind = PaneMemberRow::Kind;
    std::vector<PaneMemberRow> rows;
    // The 3 stands for the "more" line and the two headings.
    rows.reserve(groups.joined.size() + groups.invited.size() + groups.banned.size() + 3);
    for (const PaneMember& member : groups.joined)
        rows.push_back({Kind::Member, QStringLiteral("joined"), member});
    // Also added when the limit left no joined member to show, as long as some matched.
    if (groups.joinedMatches > int(groups.joined.size()))
        rows.push_back({Kind::More, QStringLiteral("joined"), {}});
    const auto addGroup = [&](const QString& group, const std::vector<PaneMember>& members) {
        // An empty group gets no heading either.
        if (members.empty())
            return;
        rows.push_back({Kind::Heading, group, {}});
        for (const PaneMember& member : members)
            rows.push_back({Kind::Member, group, member});
    };
    addGroup(QStringLiteral("invited"), groups.invited);
    addGroup(QStringLiteral("banned"), groups.banned);
    return rows;
}

// Builds the menu from the top down and returns as soon as no later entry can apply, so the order
// of the checks decides what a member gets.
std::vector<PaneMemberMenuEntry> paneMemberMenu(const PaneMember& member, const PaneViewer& viewer)
{
    const bool me = member.userId == viewer.userId;
    std::vector<PaneMemberMenuEntry> entries{{QStringLiteral("view_profile"), QStringLiteral("Xem thông tin")}};
    if (!me)
        entries.push_back({QStringLiteral("direct_chat"), QStringLiteral("Nhắn tin riêng")});
    entries.push_back({QStringLiteral("copy_id"), chat::copyIdLabel(member.userId)});
    // The server takes a change of another member only from a joined member above it.
    if (me || !viewer.joined || member.powerLevel >= viewer.powerLevel)
        return entries;
    // Reaching the level is enough: with a kick level of 50, a user at 50 may kick.
    const bool mayKick = viewer.powerLevel >= viewer.kickLevel;
    const bool mayBan = viewer.powerLevel >= viewer.banLevel;
    const QString& membership = member.membership;
    if (membership == QStringLiteral("ban")) {
        // Lifting a ban takes both rights.
        if (mayBan && mayKick)
            MenuGroup(entries).add({QStringLiteral("unban"), QStringLiteral("Gỡ chặn khỏi nhóm"), QStringLiteral("green")});
        // Returns even when nothing was added, so a banned member never reaches the role and
        // removal entries.
        return entries;
    }
    if (membership == QStringLiteral("invite")) {
        if (mayKick)
            MenuGroup(entries).add(
                {QStringLiteral("revoke_invite"), QStringLiteral("Thu hồi lời mời"), QStringLiteral("orange")});
        return entries;
    }
    // Someone who left or only knocked keeps just the general entries above.
    if (membership != QStringLiteral("join"))
        return entries;
    // A user at 100 sees the leader and the demotion entries for a member at 50, while a user at
    // 50 sees only the deputy entry for a member at 0. No entry offers a level above the user's
    // own.
    if (viewer.mayChangeLevels) {
        MenuGroup roles(entries);
        if (member.powerLevel < kLeaderLevel && viewer.powerLevel >= kLeaderLevel)
            roles.add({QStringLiteral("promote_admin"), QStringLiteral("Chuyển quyền Trưởng nhóm"), {}, false,
                       kLeaderLevel, QStringLiteral("Trưởng nhóm")});
        if (member.powerLevel < kDeputyLevel && viewer.powerLevel >= kDeputyLevel)
            roles.add({QStringLiteral("promote_mod"), QStringLiteral("Bổ nhiệm làm Phó nhóm"), {}, false, kDeputyLevel,
                       QStringLiteral("Phó nhóm")});
        // Covers levels between the two roles as well: a member at 75 can be set back to 0.
        if (member.powerLevel >= kDeputyLevel && member.powerLevel < kLeaderLevel)
            roles.add({QStringLiteral("demote_member"), QStringLiteral("Hạ quyền Phó nhóm"), {}, false, 0,
                       QStringLiteral("Thành viên thường")});
    }
    // A group of its own, so the first removal entry gets a divider even right after the role
    // entries.
    MenuGroup removal(entries);
    if (mayKick)
        removal.add({QStringLiteral("kick"), QStringLiteral("Xóa khỏi phòng"), QStringLiteral("orange")});
    if (mayBan)
        removal.add({QStringLiteral("ban"), QStringLiteral("Chặn khỏi phòng"), QStringLiteral("red")});
    return entries;
}

QString membershipNote(const QString& membership)
{
    if (membership == QStringLiteral("ban"))
        return QStringLiteral("Đã bị chặn khỏi nhóm");
    if (membership == QStringLiteral("leave"))
        return QStringLiteral("Đã rời khỏi nhóm");
    if (membership == QStringLiteral("invite"))
        return QStringLiteral("Đã mời — chờ tham gia");
    // Joined and knocking members have no note.
    return {};
}

} // namespace tessaly::features::home
