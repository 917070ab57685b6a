/*
 * Checks the rules behind the pane's member list and room link: which menu entries a viewer gets
 * over a member, how members are grouped, ranked, filtered and capped, and how a room id becomes a
 * web address. Small helpers build members from plain literals and flatten the results to string
 * lists, so that one comparison covers content and order together. The menu tests vary the
 * viewer's and the target's levels, the list tests feed one fixed set of members through several
 * queries and limits.
 */
#include "features/home/right_pane/member_list_rules.h"
#include "features/home/right_pane/room_web_link.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

// Builds a member from UTF-8 literals, so names such as "Tôi" arrive intact. The level falls back
// to 0, an ordinary member, and the last field stays empty.
PaneMember member(const char* id, const char* name, const char* membership, int level = 0)
{
    return {QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(membership), level, {}};
}

// Adds "|" to an entry that carries a divider, so "kick|" in an expected list asserts the entry,
// its place and its divider at once.
QStringList valuesOf(const std::vector<PaneMemberMenuEntry>& entries)
{
    QStringList values;
    for (const PaneMemberMenuEntry& entry : entries)
        values << entry.value + (entry.divided ? QStringLiteral("|") : QString());
    return values;
}

QStringList idsOf(const std::vector<PaneMember>& members)
{
    QStringList ids;
    for (const PaneMember& m : members)
        ids << m.userId;
    return ids;
}

TEST(RightPaneMemberMenu, EntriesFollowTheRoomsLevelsAndTheMembership)
{
    // The room's levels: kick 50, ban 75; the viewer may send power levels only where said.
    struct Case {
        // Shown through SCOPED_TRACE, so a failing row of the table names itself.
        const char* why;
        PaneMember target;
        int viewerLevel;
        bool mayChangeLevels;
        QStringList expected;
    };
    // The entries a viewer keeps over somebody else whatever the levels say. The own row has no
    // direct_chat, so it spells out its list instead of adding to this one.
    const QStringList basics{"view_profile", "direct_chat", "copy_id"};
    // Worked through for the deputy at 50 over a member at 0: 50 reaches the kick level 50 but not
    // the ban level 75, and promote_admin is missing because it would grant 100, more than the
    // viewer has. What remains is promote_mod and kick.
    const Case cases[] = {
        {"a leader over a joined member", member("@b:hs", "B", "join"), 100, true,
         basics + QStringList{"promote_admin|", "promote_mod", "kick|", "ban"}},
        {"a leader over a deputy", member("@b:hs", "B", "join", 50), 100, true,
         basics + QStringList{"promote_admin|", "demote_member", "kick|", "ban"}},
        {"a deputy below the ban level", member("@b:hs", "B", "join"), 50, true,
         basics + QStringList{"promote_mod|", "kick|"}},
        {"power levels the viewer may not send", member("@b:hs", "B", "join"), 100, false,
         basics + QStringList{"kick|", "ban"}},
        {"a member at the viewer's level", member("@b:hs", "B", "join", 100), 100, true, basics},
        {"a viewer below the kick level", member("@b:hs", "B", "join"), 10, true, basics},
        {"an invited member: only the withdrawal", member("@b:hs", "B", "invite"), 100, true,
         basics + QStringList{"revoke_invite|"}},
        {"a banned member: only the unban", member("@b:hs", "B", "ban"), 100, true, basics + QStringList{"unban|"}},
        {"a banned member and a viewer short of the ban level", member("@b:hs", "B", "ban"), 60, true, basics},
        {"a member who left", member("@b:hs", "B", "leave"), 100, true, basics},
        {"the own row", member("@me:hs", "Me", "join"), 100, true, {"view_profile", "copy_id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const PaneViewer viewer{QStringLiteral("@me:hs"), true, c.viewerLevel, 50, 75, c.mayChangeLevels};
        EXPECT_EQ(valuesOf(paneMemberMenu(c.target, viewer)), c.expected);
    }
    // Level 100 and the right to send power levels would give the full menu to a joined viewer, so
    // the false flag alone accounts for the bare basics here.
    const PaneViewer outside{QStringLiteral("@me:hs"), false, 100, 50, 50, true};
    EXPECT_EQ(valuesOf(paneMemberMenu(member("@b:hs", "B", "join"), outside)), basics) << "a viewer not joined";
}

TEST(RightPaneMemberMenu, RoleEntriesCarryTheirLevelAndTheRoleTheDialogNames)
{
    const PaneViewer leader{QStringLiteral("@me:hs"), true, 100, 50, 50, true};
    const auto entries = paneMemberMenu(member("@b:hs", "B", "join", 50), leader);
    // Returns a copy of the entry with that value. The value has to be in this menu, because the
    // iterator is dereferenced as it comes.
    const auto find = [&](const char* value) {
        return *std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.value == QLatin1String(value); });
    };
    EXPECT_EQ(find("promote_admin").level, 100);
    EXPECT_EQ(find("promote_admin").roleName, QStringLiteral("Trưởng nhóm"));
    EXPECT_EQ(find("demote_member").level, 0);
    EXPECT_EQ(find("demote_member").roleName, QStringLiteral("Thành viên thường"));
    EXPECT_EQ(find("kick").label, QStringLiteral("Xóa khỏi phòng"));
    EXPECT_EQ(find("kick").tone, QStringLiteral("orange"));
    EXPECT_EQ(find("ban").tone, QStringLiteral("red"));
    EXPECT_EQ(find("copy_id").label, QStringLiteral("Sao chép ID: @b:hs"));
    // The id has 19 characters and the label keeps 18 of them before the ellipsis, while the 5 of
    // "@b:hs" above stay whole. Index 2 is copy_id, third after view_profile and direct_chat.
    const PaneMember longId = member("@nineteen-chars-1:h", "L", "join");
    EXPECT_EQ(paneMemberMenu(longId, leader)[2].label, QStringLiteral("Sao chép ID: @nineteen-chars-1:…"));
}

TEST(RightPaneMemberList, GroupsRankAndLimitTheMembersThatMatch)
{
    // The two members named "Bình" share level 50 and stand with the higher id first, so the
    // expected order can come from the id as the last tie-break and not from the input order.
    const std::vector<PaneMember> members{
        member("@z:hs", "Zed", "join", 100),   member("@me:hs", "Tôi", "join", 0),
        member("@b2:hs", "Bình", "join", 50),  member("@b1:hs", "Bình", "join", 50),
        member("@i:hs", "Inh", "invite", 0),   member("@x:hs", "Xuân", "ban", 0),
        member("@l:hs", "Lan", "leave", 0),    member("@a:hs", "an", "invite", 0),
    };
    PaneMemberGroups groups = groupPaneMembers(members, {}, QStringLiteral("@me:hs"), 20);
    EXPECT_EQ(idsOf(groups.joined), (QStringList{"@me:hs", "@z:hs", "@b1:hs", "@b2:hs"}))
        << "the user first, then level, name and id";
    EXPECT_EQ(idsOf(groups.invited), (QStringList{"@a:hs", "@i:hs"}));
    EXPECT_EQ(idsOf(groups.banned), QStringList{"@x:hs"});
    EXPECT_EQ(groups.joinedMatches, 4);

    // The limit of 2 counts the user's own row. joinedMatches still says 4, from which a caller
    // can tell that two more are hidden.
    groups = groupPaneMembers(members, {}, QStringLiteral("@me:hs"), 2);
    EXPECT_EQ(idsOf(groups.joined), (QStringList{"@me:hs", "@z:hs"}));
    EXPECT_EQ(groups.joinedMatches, 4);
    EXPECT_EQ(groups.invited.size(), 2u) << "invited and banned members are listed in full";

    // The query filters the user's own row too: "Tôi" does not match, so the list starts with the
    // first "Bình".
    groups = groupPaneMembers(members, QStringLiteral("binh"), QStringLiteral("@me:hs"), 20);
    EXPECT_EQ(idsOf(groups.joined), (QStringList{"@b1:hs", "@b2:hs"})) << "names match without their accents";
    groups = groupPaneMembers(members, QStringLiteral("@X:"), QStringLiteral("@me:hs"), 20);
    EXPECT_EQ(idsOf(groups.banned), QStringList{"@x:hs"}) << "ids match in any case";
    groups = groupPaneMembers(members, QStringLiteral("lan"), QStringLiteral("@me:hs"), 20);
    EXPECT_TRUE(groups.joined.empty() && groups.invited.empty() && groups.banned.empty())
        << "a member who left is in no group";
    // Index 6 is Lan. The match itself succeeds, so it is her membership that keeps her out of the
    // groups above.
    EXPECT_TRUE(paneMemberMatches(members[6], QStringLiteral("lan")));
}

TEST(RightPaneRoomLink, TheLinkIsTheWebClientsAddressAndTheRoomIdAsItStands)
{
    // The variable holds for this scope, so the link has to be built inside it. The base ends in a
    // slash and the result has a single one before "#"; "!" and ":" of the room id are not
    // percent-encoded.
    const testing::EnvironmentScope base("TESSALY_WEB_CHAT_URL", "https://chat.example.vn/");
    EXPECT_EQ(roomWebLink(QStringLiteral("!abc:example.vn")), QStringLiteral("https://chat.example.vn/#/room/!abc:example.vn"));
}

} // namespace
} // namespace tessaly::features::home
