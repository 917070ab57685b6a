/*
 * Checks the text and the counting behind the quick filters of the room list. One table pairs
 * every filter used here with its label and its empty-list message in Vietnamese, English, Khmer
 * and Chinese. The other gives small room lists and the unread and invitation counts that one pass
 * over them must return.
 */
#include "features/home/room_list/quick_room_filter.h"

#include "core/l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;
using F = QuickRoomFilter;

TEST(QuickRoomFilterTest, LabelsAndEmptyTextsInEachLanguage)
{
    struct Case {
        F filter;
        const char* language;
        const char* label;
        const char* empty;
    };
    // Six filters in four languages. A filter added to the enum needs a row per language here, as
    // nothing in the test notices a missing one.
    const Case cases[] = {
        {F::all, "vi", "Tất cả", "Chưa có cuộc trò chuyện nào"},
        {F::unread, "vi", "Chưa đọc", "Bạn đã đọc hết tin nhắn"},
        {F::direct, "vi", "Cá nhân", "Chưa có cuộc trò chuyện cá nhân nào"},
        {F::groups, "vi", "Nhóm", "Chưa có nhóm nào"},
        {F::pinned, "vi", "Đã ghim", "Chưa ghim cuộc trò chuyện nào"},
        {F::invites, "vi", "Lời mời", "Không có lời mời nào"},
        {F::all, "en", "All", "No conversations yet"},
        {F::unread, "en", "Unread", "You are all caught up"},
        {F::direct, "en", "Direct", "No direct conversations yet"},
        {F::groups, "en", "Groups", "No group conversations yet"},
        {F::pinned, "en", "Pinned", "No pinned conversations yet"},
        {F::invites, "en", "Invites", "No invitations"},
        {F::all, "km", "ទាំងអស់", "មិនទាន់មានការសន្ទនានៅឡើយទេ"},
        {F::unread, "km", "មិនទាន់អាន", "អ្នកបានអានសារទាំងអស់រួចរាល់ហើយ"},
        {F::direct, "km", "ផ្ទាល់ខ្លួន", "មិនទាន់មានការសន្ទនាផ្ទាល់ខ្លួននៅឡើយទេ"},
        {F::groups, "km", "ក្រុម", "មិនទាន់មានក្រុមនៅឡើយទេ"},
        {F::pinned, "km", "បានខ្ទាស់", "មិនទាន់បានខ្ទាស់ការសន្ទនាណាមួយនៅឡើយទេ"},
        {F::invites, "km", "ការអញ្ជើញ", "គ្មានការអញ្ជើញទេ"},
        {F::all, "zh", "全部", "暂无会话"},
        {F::unread, "zh", "未读", "您已读完所有消息"},
        {F::direct, "zh", "私聊", "暂无私聊会话"},
        {F::groups, "zh", "群聊", "暂无群聊会话"},
        {F::pinned, "zh", "已置顶", "暂无置顶会话"},
        {F::invites, "zh", "邀请", "暂无邀请"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.label);
        // Language codes are plain ASCII, while the expected texts below are UTF-8 and must be
        // decoded as such to compare equal.
        const auto l10n = core::lookupL10n(QString::fromLatin1(c.language));
        EXPECT_EQ(localizedLabel(c.filter, *l10n), QString::fromUtf8(c.label));
        EXPECT_EQ(localizedEmptyMessage(c.filter, *l10n), QString::fromUtf8(c.empty));
    }
}

// Takes the notification count and the unread flag separately, because either of them alone makes
// a room unread.
RoomInfo roomWith(const char* membership, int notifications, bool markedUnread)
{
    RoomInfo room;
    room.membership = QString::fromLatin1(membership);
    room.unreadCount = notifications;
    room.isUnread = markedUnread;
    return room;
}

TEST(QuickRoomFilterTest, CountsUnreadRoomsAndInvitationsInOnePass)
{
    struct Case {
        const char* name;
        std::vector<RoomInfo> rooms;
        // Unread rooms first, then invitations. In the mixed case both invitations count in each
        // number, the joined room with a notification and the flag counts once, and the read room
        // not at all, which gives 3 and 2.
        QuickRoomFilterCounts counts;
    };
    const Case cases[] = {
        {"no rooms", {}, {0, 0}},
        {"an invitation without messages counts as unread too", {roomWith("invite", 0, false)}, {1, 1}},
        {"marked unread without a notification", {roomWith("join", 0, true)}, {1, 0}},
        {"notifications without the flag", {roomWith("join", 3, false)}, {1, 0}},
        {"read rooms count nothing", {roomWith("join", 0, false), roomWith("leave", 0, false)}, {0, 0}},
        {"mixed",
         {roomWith("invite", 2, true), roomWith("join", 1, true), roomWith("join", 0, false), roomWith("invite", 0, false)},
         {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickRoomFilterCounts::from(c.rooms), c.counts);
    }
}

} // namespace
} // namespace tessaly::features::home
