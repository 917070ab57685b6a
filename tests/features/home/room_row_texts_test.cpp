/*
 * Checks the texts, roles, filter chips, sort flags and popover box that the room list derives
 * from plain values. Rooms come from small builders such as room, direct and invited, and a test
 * copies one and alters a field to isolate one rule. Most tests walk a table of inputs and
 * expected results, with SCOPED_TRACE naming the row that failed. Texts are compared exactly, so a
 * changed wording in the application needs the same change here.
 */
#include "features/home/room_list/chat_room_sort_controller.h"
#include "features/home/room_list/quick_room_filter_choices.h"
#include "features/home/room_list/room_row_texts.h"

#include "core/l10n/app_localizations.h"
#include "tests/features/home/room_list_rooms.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;
using core::ChatRoomSortMode;
using core::ChatRoomSortOptions;

TEST(RoomRowTextsTest, CountsAndMentions)
{
    struct Case {
        int count;
        const char* countText;
        const char* mention;
    };
    // The cap lies between 99 and 100: 99 is written out and 100 is the first "99+". A single
    // mention is a bare "@" without its number, and none gives an empty text, while countText
    // still writes "0".
    const Case cases[] = {
        {0, "0", ""}, {1, "1", "@"}, {2, "2", "@2"}, {99, "99", "@99"}, {100, "99+", "@99+"}, {120, "99+", "@99+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(countText(c.count), QString::fromUtf8(c.countText));
        EXPECT_EQ(mentionText(c.count), QString::fromUtf8(c.mention));
    }
}

TEST(RoomRowTextsTest, TimeOfTheLastMessage)
{
    // The current time is passed in, not read from the clock, so the expected texts hold on
    // whatever day the test runs.
    const QDateTime now(QDate(2026, 6, 15), QTime(14, 30, 0));
    struct Case {
        std::optional<QDateTime> time;
        const char* expected;
    };
    // Minutes are cut, not rounded: 59 min 59 s gives 59. From an hour on, the calendar day
    // decides, not the hours elapsed: 23:50 on the 14th is only 14 h 40 min back, yet reads as
    // yesterday. Three days back is still counted in days, seven days back turns into the date
    // 08/06, and another year adds its two digits.
    const Case cases[] = {
        {std::nullopt, ""},
        {now.addSecs(-30), "Vừa xong"},
        {now.addSecs(-5 * 60), "5 phút"},
        {now.addSecs(-59 * 60 - 59), "59 phút"},
        {now.addSecs(-3 * 3600), "11:30"},
        {QDateTime(QDate(2026, 6, 15), QTime(0, 5)), "00:05"},
        // In the future: the clock when today, else the date.
        {now.addSecs(30), "14:30"},
        {now.addDays(2), "17/06"},
        {QDateTime(QDate(2026, 6, 14), QTime(23, 50)), "Hôm qua"},
        {now.addDays(-3), "3 ngày trước"},
        {now.addDays(-7), "08/06"},
        {QDateTime(QDate(2025, 12, 31), QTime(9, 0)), "31/12/25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatRoomListTime(c.time, now), QString::fromUtf8(c.expected));
    }
}

TEST(RoomRowTextsTest, PreviewAndSenderPrefix)
{
    core::RoomInfo group = room("g", "Nhóm");
    group.lastMessage = QStringLiteral("Xin chào");
    group.lastMessageSenderName = QStringLiteral("Trần Thị Bình");
    group.lastMessageSenderId = QStringLiteral("@binh:localhost");
    EXPECT_EQ(previewText(group, QStringLiteral("...")), QStringLiteral("Xin chào"));
    EXPECT_EQ(senderPrefix(group), QStringLiteral("Trần Thị Bình"));

    // The sender's name is still filled in here, so this shows that the own-message flag outranks
    // it.
    core::RoomInfo mine = group;
    mine.lastMessageIsMine = true;
    EXPECT_EQ(senderPrefix(mine), QStringLiteral("Bạn"));

    // A name that is really a user id is cut to its local part: "@binh:localhost" gives "binh".
    core::RoomInfo rawName = group;
    rawName.lastMessageSenderName = QStringLiteral("@binh:localhost");
    EXPECT_EQ(senderPrefix(rawName), QStringLiteral("binh"));

    core::RoomInfo unknown = group;
    unknown.lastMessageSenderName.reset();
    unknown.lastMessageSenderId.reset();
    EXPECT_EQ(senderPrefix(unknown), QString());
    // The sender's name is present in this copy too; being a direct chat is enough to drop the
    // prefix.
    EXPECT_EQ(senderPrefix(direct(group)), QString());

    core::RoomInfo empty = room("e", "Trống");
    EXPECT_EQ(previewText(empty, QStringLiteral("Chưa có tin nhắn")), QStringLiteral("Chưa có tin nhắn"));
    // The fallback is empty in the two invite cases, so the expected text can only come from the
    // invite itself. Its wording depends on whether the room is direct.
    EXPECT_EQ(previewText(invited(empty), QString()), QStringLiteral("Đã mời bạn tham gia nhóm"));
    EXPECT_EQ(previewText(invited(direct(empty)), QString()), QStringLiteral("Đã gửi lời mời trò chuyện"));
}

TEST(RoomRowTextsTest, OwnRoleOnlyInGroups)
{
    struct Case {
        int level;
        bool direct;
        RoomRole role;
    };
    // Both sides of each threshold are listed: 100 is admin, 50 to 99 moderator, 49 nothing. The
    // last row has an admin's level in a direct chat and still gets no role.
    const Case cases[] = {
        {100, false, RoomRole::admin}, {99, false, RoomRole::moderator}, {50, false, RoomRole::moderator},
        {49, false, RoomRole::none},   {100, true, RoomRole::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        core::RoomInfo info = room("r", "R");
        info.ownPowerLevel = c.level;
        info.isDirectChat = c.direct;
        EXPECT_EQ(ownRole(info), c.role);
    }
}

TEST(RoomRowTextsTest, TitlesAndMarkAllReadMessage)
{
    const core::L10nVi vi;
    const core::L10nZh zh;
    EXPECT_EQ(sectionTitle(core::WebNavSection::directMessages, vi), QStringLiteral("Tin nhắn cá nhân"));
    EXPECT_EQ(sectionTitle(core::WebNavSection::groups, zh), QStringLiteral("群聊"));
    // The temporary localisation lives until the end of the whole comparison, so passing it by
    // reference within the macro is sound.
    EXPECT_EQ(sectionTitle(core::WebNavSection::feed, core::L10nEn()), QStringLiteral("All Conversations"));
    EXPECT_EQ(sectionTitle(core::WebNavSection::allChats, core::L10nKm()), QStringLiteral("ការសន្ទនាទាំងអស់"));
    EXPECT_EQ(markAllReadMessage(0, 0), QStringLiteral("Tất cả cuộc trò chuyện đã được đánh dấu đã đọc"));
    EXPECT_EQ(markAllReadMessage(3, 0), QStringLiteral("✓ Đã đánh dấu 3 cuộc trò chuyện là đã đọc"));
    EXPECT_EQ(RoomListTexts::of(zh).adminChip, QStringLiteral("👑 群主"));
    EXPECT_EQ(RoomListTexts::of(core::L10nEn()).searchHint, QStringLiteral("Search rooms, messages..."));
}

TEST(QuickRoomFilterChoicesTest, ChipsWithCountsAndTheInvitesRule)
{
    const core::L10nVi vi;
    EXPECT_EQ(quickFilterText(QuickRoomFilter::unread, 250, vi), QStringLiteral("Chưa đọc (99+)"));
    EXPECT_EQ(quickFilterText(QuickRoomFilter::unread, 0, vi), QStringLiteral("Chưa đọc"));
    EXPECT_EQ(quickFilterText(QuickRoomFilter::invites, 2, core::L10nEn()), QStringLiteral("Invites (2)"));
    // Five filters are offered without invites. The invites filter joins at the end when there is
    // an invite to show, or when it is the current filter, so that the selected chip does not
    // vanish once the count falls to 0.
    EXPECT_EQ(offeredQuickFilters(QuickRoomFilter::all, 0).size(), 5u);
    EXPECT_EQ(offeredQuickFilters(QuickRoomFilter::invites, 0).back(), QuickRoomFilter::invites);
    EXPECT_EQ(offeredQuickFilters(QuickRoomFilter::all, 1).back(), QuickRoomFilter::invites);
    EXPECT_EQ(markAllReadEntryText(0), QStringLiteral("Đánh dấu tất cả đã đọc"));
    EXPECT_EQ(markAllReadEntryText(120), QStringLiteral("Đánh dấu tất cả đã đọc (99+)"));

    const QuickRoomFilterChoices choices;
    const QVariantList chips = choices.barChips(QStringLiteral("all"), 3, 1, QStringLiteral("vi"));
    // The five usual chips plus the one for the single invite. The assertion must stop the test on
    // a shorter list, because the lines below index up to 5.
    ASSERT_EQ(chips.size(), 6);
    EXPECT_EQ(chips[1].toMap()[QStringLiteral("text")].toString(), QStringLiteral("Chưa đọc (3)"));
    EXPECT_TRUE(chips[5].toMap()[QStringLiteral("amber")].toBool());
    EXPECT_FALSE(chips[2].toMap()[QStringLiteral("amber")].toBool());
    // The menu speaks Vietnamese and checks the current filter.
    const QVariantList entries = choices.menuEntries(QStringLiteral("pinned"), 0, 0);
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[4].toMap()[QStringLiteral("text")].toString(), QStringLiteral("Đã ghim"));
    EXPECT_TRUE(entries[4].toMap()[QStringLiteral("checked")].toBool());
    EXPECT_FALSE(entries[0].toMap()[QStringLiteral("checked")].toBool());
}

TEST(ChatRoomSortRulesTest, ActiveAndBannerDue)
{
    struct Case {
        ChatRoomSortOptions options;
        bool active;
        bool banner;
        const char* label;
    };
    // Default options are inactive, yet latestActivity with both flags false is active, so the
    // defaults must differ from that row. The two share a label, which therefore cannot tell
    // whether a sort is active. Active is also not enough for the banner: the second row has none.
    // The last two rows differ only in the third value, which adds the part about muted rooms to
    // the label.
    const Case cases[] = {
        {{}, false, false, "Mới nhất"},
        {{ChatRoomSortMode::latestActivity, false, false}, true, false, "Mới nhất"},
        {{ChatRoomSortMode::latestActivity, true, true}, true, true, "Hạ ưu tiên phòng tắt thông báo"},
        {{ChatRoomSortMode::unreadFirst, true, true}, true, true, "Chưa đọc & @Tag · Hạ ưu tiên tắt TB"},
        {{ChatRoomSortMode::unreadFirst, true, false}, true, true, "Ưu tiên Chưa đọc & @Nhắc tên"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(isSortActive(c.options), c.active);
        EXPECT_EQ(isSortBannerDue(c.options), c.banner);
        EXPECT_EQ(c.options.activeBannerLabel(), QString::fromUtf8(c.label));
    }
}

TEST(ChatRoomSortRulesTest, PopoverStaysInsideTheWindow)
{
    struct Case {
        QRectF anchor;
        qreal width;
        qreal height;
        QRectF expected;
    };
    // First row traced: the anchor ends at 330, plus 44 is 374, less the width 348 gives left 26.
    // The top is 70 plus a gap of 6, and the height is 800 - 76 - 16 = 708. In the second row the
    // right edge stops at 400 - 12 = 388, so left is 40. In the fourth, the top rises from 736 to
    // 760 - 520 = 240. A top never goes above 12, as the 400 px window shows. The empty anchor
    // gets 130 as its top, not 0 + 6.
    const Case cases[] = {
        // Below the anchor, its right edge 44 px past the anchor's.
        {{300, 40, 30, 30}, 1280, 800, {26, 76, 348, 708}},
        // Near the right edge of a small window: 12 px from it.
        {{380, 40, 30, 30}, 400, 600, {40, 76, 348, 508}},
        // A window narrower than the popover keeps 12 px on the left.
        {{100, 40, 30, 30}, 300, 600, {12, 76, 348, 508}},
        // Near the bottom: the top rises to leave 520 px, the panel keeps at least 320.
        {{300, 700, 30, 30}, 1280, 760, {26, 240, 348, 504}},
        {{300, 500, 30, 30}, 1280, 400, {26, 12, 348, 372}},
        {{300, 300, 30, 30}, 1280, 320, {26, 12, 348, 320}},
        // An anchor without a box yet.
        {{}, 1280, 800, {12, 130, 348, 654}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor.x());
        EXPECT_EQ(chatRoomSortPopoverGeometry(c.anchor, c.width, c.height), c.expected);
    }
}

} // namespace
} // namespace tessaly::features::home
