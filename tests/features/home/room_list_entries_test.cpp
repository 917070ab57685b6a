/*
 * Checks how rooms become the entries of the desktop and mobile lists, and how the quick filters
 * and navigation sections choose among them. The tests feed small fixed room sets to the entry
 * builders and flatten the result with lines(), so one comparison covers kind, order, header text
 * and counts. Most tests are tables of cases, with a trace that names the failing one.
 */
#include "features/home/room_list/room_list_entries.h"

#include "core/l10n/app_localizations.h"
#include "tests/features/home/room_list_rooms.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;
using core::RoomInfo;
using F = QuickRoomFilter;

// Each entry as one line: "# text" for a header, "-" for a spacer, the room id for a row.
std::vector<std::string> lines(const std::vector<RoomListEntry>& entries)
{
    std::vector<std::string> out;
    for (const RoomListEntry& entry : entries) {
        // There is no default branch, so a compiler that warns about unhandled enum values points
        // here when a kind is added.
        switch (entry.kind) {
        case RoomListEntryKind::header:
            out.push_back("# " + entry.text.toStdString());
            break;
        case RoomListEntryKind::spacer:
            out.push_back("-");
            break;
        case RoomListEntryKind::placeholder:
            // The prefix keeps a placeholder apart from a loaded room with the same id: "? !ph"
            // against "!ph".
            out.push_back("? " + entry.placeholder.roomId.toStdString());
            break;
        case RoomListEntryKind::room:
            out.push_back(entry.room.roomId.toStdString());
            break;
        }
    }
    return out;
}

// The order matters, because rows keep it within their section: pin before pdm, dm before grp. The
// room pdm is both pinned and direct, so it shows which section wins.
std::vector<RoomInfo> mixedRooms()
{
    return {invited(room("inv", "Mời vào nhóm")), pinned(room("pin", "Ghim")), direct(unread(room("dm", "Bình"), 2)),
            room("grp", "Phòng Kinh doanh"), pinned(direct(room("pdm", "Chi")))};
}

TEST(DesktopRoomListEntriesTest, SectionsFollowTheFilter)
{
    const core::L10nVi vi;
    struct Case {
        F filter;
        std::vector<std::string> expected;
    };
    // Under the first filter the five rooms split into 1 invitation, 2 pinned and 2 others, and
    // each header counts its own section. Spacers stand between sections, not before the first or
    // after the last. The invitation stays under groups but is dropped under direct.
    const Case cases[] = {
        {F::all,
         {"# LỜI MỜI MỚI (1)", "inv", "-", "# ĐÃ GHIM (2)", "pin", "pdm", "-", "# TẤT CẢ PHÒNG (2)", "dm", "grp"}},
        // Invitations keep their section, pinned rooms are not separated.
        {F::unread, {"# LỜI MỜI MỚI (1)", "inv", "-", "# CHƯA ĐỌC (1)", "dm"}},
        {F::direct, {"# ĐÃ GHIM (1)", "pdm", "-", "# CÁ NHÂN (1)", "dm"}},
        {F::groups, {"# LỜI MỜI MỚI (1)", "inv", "-", "# ĐÃ GHIM (1)", "pin", "-", "# NHÓM TRÒ CHUYỆN (1)", "grp"}},
        // No headers at all under pinned and invites.
        {F::pinned, {"pin", "pdm"}},
        {F::invites, {"inv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        RoomListQuery query;
        query.filter = c.filter;
        EXPECT_EQ(lines(desktopRoomListEntries(mixedRooms(), query, vi)), c.expected);
    }
}

// A header is there to tell sections apart, so a single section of ordinary rooms goes without. No
// rooms give an empty list, not a header with a count of zero.
TEST(DesktopRoomListEntriesTest, OrdinaryRoomsAloneHaveNoHeader)
{
    const core::L10nVi vi;
    EXPECT_EQ(lines(desktopRoomListEntries({room("a", "A"), room("b", "B")}, {}, vi)),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(desktopRoomListEntries({}, {}, vi).empty());
}

TEST(DesktopRoomListEntriesTest, HeadersInEachLanguage)
{
    struct Case {
        const char* language;
        F filter;
        std::vector<std::string> headers;
    };
    // The rooms are those of the test above, so the counts match its sections and only the wording
    // differs.
    const Case cases[] = {
        {"en", F::all, {"# NEW INVITES (1)", "# PINNED (2)", "# ALL ROOMS (2)"}},
        {"zh", F::all, {"# 新邀请 (1)", "# 已置顶 (2)", "# 所有房间 (2)"}},
        {"km", F::all, {"# ការអញ្ជើញថ្មី (1)", "# បានខ្ទាស់ (2)", "# បន្ទប់ទាំងអស់ (2)"}},
        {"en", F::direct, {"# PINNED (1)", "# DIRECT MESSAGES (1)"}},
        {"zh", F::groups, {"# 新邀请 (1)", "# 已置顶 (1)", "# 群聊会话 (1)"}},
        {"km", F::unread, {"# ការអញ្ជើញថ្មី (1)", "# មិនទាន់អាន (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const auto l10n = core::lookupL10n(QString::fromLatin1(c.language));
        RoomListQuery query;
        query.filter = c.filter;
        std::vector<std::string> headers;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: it keeps headers and drops rows and spacers.
        for (const std::string& line : lines(desktopRoomListEntries(mixedRooms(), query, *l10n)))
            if (line.rfind("# ", 0) == 0)
                headers.push_back(line);
        EXPECT_EQ(headers, c.headers);
    }
}

TEST(DesktopRoomListEntriesTest, SearchIgnoresDiacriticsAndCaseInTitleAndPreview)
{
    const core::L10nVi vi;
    RoomInfo withPreview = room("p", "Nhóm A");
    withPreview.lastMessage = QStringLiteral("Hẹn gặp ở Đà Nẵng");
    // Room x matches none of the searches and shows that rooms are really left out.
    const std::vector<RoomInfo> rooms{room("k", "Phòng Kinh doanh"), withPreview, room("x", "Khác")};
    struct Case {
        const char* words;
        std::vector<std::string> expected;
    };
    // Both sides are folded: "da nang" finds "Đà Nẵng", and so does "đà" typed with its marks. The
    // letter đ has no Unicode decomposition, so stripping combining marks alone would not turn it
    // into d.
    const Case cases[] = {
        {"kinh doanh", {"k"}},
        {"phong", {"k"}},
        {"da nang", {"p"}},
        {"đà", {"p"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        RoomListQuery query;
        query.searchWords = QString::fromUtf8(c.words);
        EXPECT_EQ(lines(desktopRoomListEntries(rooms, query, vi)), c.expected);
    }
}

// The space is applied before sections are counted: of five rooms only pin and grp remain, so both
// headers say 1 and the invitation's section is gone.
TEST(DesktopRoomListEntriesTest, ASpaceKeepsOnlyItsRooms)
{
    const core::L10nVi vi;
    // With spaceRoomIds left unset, as in the tests above, rooms of any space pass. An empty set
    // is a different case and lets none through.
    RoomListQuery query;
    query.spaceRoomIds = QSet<QString>{QStringLiteral("grp"), QStringLiteral("pin")};
    EXPECT_EQ(lines(desktopRoomListEntries(mixedRooms(), query, vi)),
              (std::vector<std::string>{"# ĐÃ GHIM (1)", "pin", "-", "# TẤT CẢ PHÒNG (1)", "grp"}));
    // A space whose rooms are unknown lists nothing.
    query.spaceRoomIds = QSet<QString>();
    EXPECT_TRUE(desktopRoomListEntries(mixedRooms(), query, vi).empty());
}

// Three separate reasons make a room unread: an invitation, the flag set by hand here, and a count
// above zero. The plain room has none of them.
TEST(RoomListFilterTest, UnreadTakesInvitationsMarkedAndCountedRooms)
{
    RoomInfo marked = room("m", "M");
    marked.isUnread = true;
    struct Case {
        RoomInfo room;
        bool unread;
    };
    const Case cases[] = {
        {invited(room("i", "I")), true},
        {marked, true},
        {unread(room("c", "C"), 1), true},
        {room("r", "R"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.roomId.toStdString());
        EXPECT_EQ(matchesQuickFilter(c.room, F::unread), c.unread);
    }
}

// Settings has no room filter of its own and falls back to all.
TEST(RoomListFilterTest, ASectionStartsWithItsFilter)
{
    EXPECT_EQ(filterForSection(core::WebNavSection::allChats), F::all);
    EXPECT_EQ(filterForSection(core::WebNavSection::directMessages), F::direct);
    EXPECT_EQ(filterForSection(core::WebNavSection::groups), F::groups);
    EXPECT_EQ(filterForSection(core::WebNavSection::settings), F::all);
}

// The invitations are neither first nor next to each other, so a test can tell whether they were
// gathered at the top or left in place.
std::vector<core::SlidingRoomListItem> slidingItems()
{
    return {core::SdkSlidingRoomListItem(room("a", "An")), core::SlidingRoomPlaceholder{"!ph", "Phòng chờ", 3},
            core::SdkSlidingRoomListItem(invited(room("i1", "Mời 1"))),
            core::SdkSlidingRoomListItem(pinned(room("p", "Ghim"))),
            core::SdkSlidingRoomListItem(invited(room("i2", "Mời 2")))};
}

TEST(MobileRoomListEntriesTest, InvitationsGoFirstUnderTheirHeaderOnlyWithoutSearchOrInvitesFilter)
{
    const core::L10nVi vi;
    struct Case {
        F filter;
        const char* words;
        std::vector<std::string> expected;
    };
    // In the first case i1 and i2 move up and a, !ph, p follow in their old order; unlike the
    // desktop list, no spacer comes after the invitations. The search "m" matches "Mời 1", "Ghim"
    // and "Mời 2", which stay in source order. A placeholder is searched by its name, so "phong
    // cho" finds "Phòng chờ".
    const Case cases[] = {
        {F::all, "", {"# LỜI MỜI MỚI (2)", "i1", "i2", "a", "? !ph", "p"}},
        // Searching: no header, invitations keep their place.
        {F::all, "m", {"i1", "p", "i2"}},
        {F::all, "phong cho", {"? !ph"}},
        {F::invites, "", {"i1", "i2"}},
        // Placeholders pass no other filter; pinned rooms get no section.
        {F::pinned, "", {"p"}},
        {F::unread, "", {"# LỜI MỜI MỚI (2)", "i1", "i2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.words) + " " + std::to_string(static_cast<int>(c.filter)));
        RoomListQuery query;
        query.filter = c.filter;
        query.searchWords = QString::fromUtf8(c.words);
        EXPECT_EQ(lines(mobileRoomListEntries(slidingItems(), query, vi)), c.expected);
    }
}

TEST(MobileRoomListEntriesTest, RowsAreKeyedByRoomId)
{
    const core::L10nVi vi;
    const auto entries = mobileRoomListEntries(slidingItems(), {}, vi);
    // One header, two invitations and three other rows. Fatal, because indexing past the end of
    // the vector below would be undefined.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].key(), QStringLiteral("invite-header"));
    EXPECT_EQ(entries[1].key(), QStringLiteral("room:i1"));
    // A placeholder's key has the same form as a loaded room's, so a row keeps its key when the
    // room with that id takes the placeholder's place.
    EXPECT_EQ(entries[4].key(), QStringLiteral("room:!ph"));
}

} // namespace
} // namespace tessaly::features::home
