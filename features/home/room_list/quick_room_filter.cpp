/*
 * Supplies the texts of the quick filters in the app's language and counts the rooms behind their
 * badges. The texts come from one fixed table indexed by the filter, and the counts from a single
 * pass over the rooms.
 */
#include "features/home/room_list/quick_room_filter.h"

#include "core/l10n/four_language_text.h"

#include <array>

namespace tessaly::features::home {
namespace {

using core::FourLanguageText;

struct FilterTexts {
    FourLanguageText label;
    FourLanguageText emptyMessage;
};

const FilterTexts& textsOf(QuickRoomFilter filter)
{
    // Rows follow the enum's order, and each text lists Vietnamese, English, Khmer and Chinese. A
    // filter added or moved in the enum needs the same change here, or the cast below picks a
    // wrong row or reads past the end.
    static const std::array<FilterTexts, 6> texts{{
        {{"Tất cả", "All", "ទាំងអស់", "全部"},
         {"Chưa có cuộc trò chuyện nào", "No conversations yet", "មិនទាន់មានការសន្ទនានៅឡើយទេ", "暂无会话"}},
        {{"Chưa đọc", "Unread", "មិនទាន់អាន", "未读"},
         {"Bạn đã đọc hết tin nhắn", "You are all caught up", "អ្នកបានអានសារទាំងអស់រួចរាល់ហើយ", "您已读完所有消息"}},
        {{"Cá nhân", "Direct", "ផ្ទាល់ខ្លួន", "私聊"},
         {"Chưa có cuộc trò chuyện cá nhân nào", "No direct conversations yet",
          "មិនទាន់មានការសន្ទនាផ្ទាល់ខ្លួននៅឡើយទេ", "暂无私聊会话"}},
        {{"Nhóm", "Groups", "ក្រុម", "群聊"},
         {"Chưa có nhóm nào", "No group conversations yet", "មិនទាន់មានក្រុមនៅឡើយទេ", "暂无群聊会话"}},
        {{"Đã ghim", "Pinned", "បានខ្ទាស់", "已置顶"},
         {"Chưa ghim cuộc trò chuyện nào", "No pinned conversations yet",
          "មិនទាន់បានខ្ទាស់ការសន្ទនាណាមួយនៅឡើយទេ", "暂无置顶会话"}},
        {{"Lời mời", "Invites", "ការអញ្ជើញ", "邀请"},
         {"Không có lời mời nào", "No invitations", "គ្មានការអញ្ជើញទេ", "暂无邀请"}},
    }};
    return texts[static_cast<size_t>(filter)];
}

} // namespace

QString localizedLabel(QuickRoomFilter filter, const core::L10n& l10n)
{
    return textsOf(filter).label.in(l10n);
}

QString localizedEmptyMessage(QuickRoomFilter filter, const core::L10n& l10n)
{
    return textsOf(filter).emptyMessage.in(l10n);
}

QuickRoomFilterCounts QuickRoomFilterCounts::from(const std::vector<core::RoomInfo>& rooms)
{
    QuickRoomFilterCounts counts;
    for (const core::RoomInfo& room : rooms) {
        const bool invited = room.membership == QStringLiteral("invite");
        // A room adds at most 1, however many messages are unread: an invitation, a room with 5
        // unread and a read room give unreadCount 2 and inviteCount 1. matchesQuickFilter()
        // applies the same test for unread, so change both together.
        counts.unreadCount += invited || room.isUnread || room.unreadCount > 0;
        counts.inviteCount += invited;
    }
    return counts;
}

} // namespace tessaly::features::home
