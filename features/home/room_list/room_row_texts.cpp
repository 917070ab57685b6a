/*
 * Turns room data and the label set into the strings a room list shows: counts, times, roles,
 * previews, titles and menu entries. The functions keep no state between calls; a row's text
 * depends on its arguments, plus the clock when the caller leaves out the time's second argument.
 * Room texts build on each other in small steps, so the mention pill reuses the count's cap, and
 * the preview and sender prefix test the same invitation and empty-message cases and must stay in
 * step. Texts in four languages are picked through the label set at each call, while row times,
 * previews and the mark-read message are Vietnamese throughout.
 */
#include "features/home/room_list/room_row_texts.h"

#include "core/l10n/four_language_text.h"
#include "core/l10n/relative_time_vi.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/ui/relative_time.h"

namespace tessaly::features::home {
namespace {

using core::FourLanguageText;

QString twoDigits(int value)
{
    // Pads to two places with zeros: 7 gives "07" and 12 stays "12". The width is a minimum, so a
    // longer number would not be cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString countText(int count)
{
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

QString mentionText(int highlightCount)
{
    // Zero and negative counts both give an empty text. One gives a bare "@", 5 gives "@5", and
    // 120 gives "@99+" through countText.
    if (highlightCount <= 0)
        return {};
    if (highlightCount == 1)
        return QStringLiteral("@");
    return QStringLiteral("@") + countText(highlightCount);
}

// The tests run from the nearest time to the farthest and the first match wins, so their order
// matters. A time later than now skips the "past" branches and shows as a clock time today or as a
// date on another day.
QString formatRoomListTime(const std::optional<QDateTime>& time, const QDateTime& now)
{
    if (!time || !time->isValid())
        return {};
    // Both times go to local time first, because "today" and "yesterday" below are calendar days
    // where the user is, not spans of 24 hours.
    const QDateTime local = time->toLocalTime();
    const QDateTime localNow = now.toLocalTime();
    const qint64 seconds = local.secsTo(localNow);
    const bool past = seconds >= 0;
    const bool sameDay = local.date() == localNow.date();
    // This needs no same-day test: a message from 23:59:40 read at 00:00:10 is 30 seconds old and
    // still counts as just now.
    if (past && seconds < 60)
        return QStringLiteral("Vừa xong");
    // Minutes are whole and rounded down, so 150 seconds shows 2. The same-day test sends a
    // message from 23:50 read at 00:10 on to the "yesterday" branch instead.
    if (past && seconds / 60 < 60 && sameDay)
        return QString::number(seconds / 60) + QStringLiteral(" phút");
    if (sameDay)
        return twoDigits(local.time().hour()) + u':' + twoDigits(local.time().minute());
    if (local.date() == localNow.date().addDays(-1))
        return QStringLiteral("Hôm qua");
    // Counts elapsed seconds, not calendar days: 6 days and 23 hours divides to 6 and is still
    // relative, while exactly 7 days gives 7 and falls through to the date.
    if (past && seconds / 86400 < 7) {
        // The Vietnamese messages must be registered before format asks for them. The check avoids
        // registering them again for each row.
        if (!platform::RelativeTime::hasLocale(QStringLiteral("vi")))
            core::registerVietnameseRelativeTimeMessages();
        return platform::RelativeTime::format(local, QStringLiteral("vi"), localNow);
    }
    QString text = twoDigits(local.date().day()) + u'/' + twoDigits(local.date().month());
    // The year appears only when it differs from the current one: 5 March 2023 read in 2024 gives
    // "05/03/23", and in 2023 "05/03".
    if (local.date().year() != localNow.date().year())
        text += u'/' + twoDigits(local.date().year() % 100);
    return text;
}

bool isUnreadRow(const core::RoomInfo& room)
{
    return room.isUnread || room.unreadCount > 0 || room.highlightCount > 0;
}

RoomRole ownRole(const core::RoomInfo& room)
{
    // Power levels below 50 give no role, 50 to 99 moderator, 100 and above admin. A direct chat
    // gives none whatever the level.
    if (room.isDirectChat || room.ownPowerLevel < 50)
        return RoomRole::none;
    return room.ownPowerLevel >= 100 ? RoomRole::admin : RoomRole::moderator;
}

QString previewText(const core::RoomInfo& room, const QString& withoutMessage)
{
    // Membership is tested before the message, so an invited room shows the invitation even if it
    // also has a last message.
    if (room.membership == QStringLiteral("invite"))
        return room.isDirectChat ? QStringLiteral("Đã gửi lời mời trò chuyện") : QStringLiteral("Đã mời bạn tham gia nhóm");
    const QString preview = room.lastMessage.value_or(QString());
    return preview.isEmpty() ? withoutMessage : preview;
}

QString senderPrefix(const core::RoomInfo& room)
{
    // Where the preview is an invitation or the stand-by text there is no sender to name, so these
    // cases leave before any name is looked at.
    if (room.isDirectChat || room.membership == QStringLiteral("invite") || room.lastMessage.value_or(QString()).isEmpty())
        return {};
    if (room.lastMessageIsMine)
        return QStringLiteral("Bạn");
    const QString name = room.lastMessageSenderName.value_or(QString()).trimmed();
    // A name that is blank after trimming or that the sanitizer rejects falls through to the
    // sender's id, and without a usable id the prefix is empty.
    if (!name.isEmpty() && !core::DisplayNameSanitizer::isRawOrInvalid(name))
        return name;
    if (room.lastMessageSenderId && !room.lastMessageSenderId->trimmed().isEmpty())
        return core::DisplayNameSanitizer::cleanMatrixId(room.lastMessageSenderId);
    return {};
}

QString sectionTitle(core::WebNavSection section, const core::L10n& l10n)
{
    // The texts are built once, on the first call; the language is still chosen at each call by
    // in().
    static const FourLanguageText direct{"Tin nhắn cá nhân", "Direct Messages", "សារផ្ទាល់ខ្លួន", "私聊消息"};
    static const FourLanguageText groups{"Nhóm trò chuyện", "Group Chats", "ក្រុមជជែក", "群聊"};
    static const FourLanguageText all{"Tất cả cuộc trò chuyện", "All Conversations", "ការសន្ទនាទាំងអស់", "所有会话"};
    if (section == core::WebNavSection::directMessages)
        return direct.in(l10n);
    if (section == core::WebNavSection::groups)
        return groups.in(l10n);
    return all.in(l10n);
}

QString markAllReadMessage(int marked, int refused)
{
    const QString failed = QStringLiteral("Không thể đánh dấu đã đọc. Vui lòng thử lại.");
    // With nothing marked, a refusal decides between failure and "all read already": 0 marked and
    // 3 refused fails, 0 and 0 means there was nothing to do. 4 and 0 reports success, and 4 and 2
    // reports both numbers.
    if (refused > 0 && marked < 1)
        return failed;
    if (marked < 1)
        return QStringLiteral("Tất cả cuộc trò chuyện đã được đánh dấu đã đọc");
    const QString done =
        QStringLiteral("✓ Đã đánh dấu ") + QString::number(marked) + QStringLiteral(" cuộc trò chuyện là đã đọc");
    if (refused < 1)
        return done;
    return done + QStringLiteral(". Không thể đánh dấu ") + QString::number(refused)
         + QStringLiteral(" cuộc trò chuyện còn lại. Vui lòng thử lại.");
}

RoomListTexts RoomListTexts::of(const core::L10n& l10n)
{
    // The texts are copied out in the language of this moment, so a caller must build the struct
    // again after the language changes.
    const auto in = [&l10n](const FourLanguageText& text) { return text.in(l10n); };
    RoomListTexts texts;
    texts.searchHint = in({"Tìm kiếm phòng, tin nhắn...", "Search rooms, messages...", "ស្វែងរកបន្ទប់, សារ...",
                           "搜索房间、消息..."});
    texts.noSearchResults = in({"Không tìm thấy kết quả phù hợp", "No matching results found",
                                "រកមិនឃើញលទ្ធផលដែលត្រូវគ្នាទេ", "未找到匹配结果"});
    texts.inviteChip = in({"Lời mời", "Invite", "ការអញ្ជើញ", "邀请"});
    texts.adminChip = in({"👑 Admin", "👑 Admin", "👑 Admin", "👑 群主"});
    texts.adminTooltip = in({"Bạn là Trưởng nhóm (Admin)", "You are a Room Admin", "អ្នកជាប្រធានក្រុម (Admin)",
                             "您是群主 (Admin)"});
    texts.moderatorChip = in({"🛡️ Mod", "🛡️ Mod", "🛡️ Mod", "🛡️ 管理员"});
    texts.moderatorTooltip = in({"Bạn là Phó nhóm (Quản trị viên)", "You are a Room Moderator",
                                 "អ្នកជាអនុប្រធានក្រុម (Mod)", "您是管理员 (Mod)"});
    texts.emptyTitle = in({"Chưa có cuộc trò chuyện nào", "No conversations yet", "មិនទាន់មានការសន្ទនានៅឡើយទេ", "暂无会话"});
    texts.newMessage = in({"Tin nhắn mới", "New Message", "សារថ្មី", "新消息"});
    return texts;
}

std::vector<CreateOption> createOptionsOf(const core::L10n& l10n)
{
    const auto in = [&l10n](const FourLanguageText& text) { return text.in(l10n); };
    return {
        {QStringLiteral("chat_bubble"), in({"Tin nhắn mới", "New Message", "សារថ្មី", "新消息"}),
         in({"Bắt đầu cuộc trò chuyện", "Start a new conversation", "ចាប់ផ្តើមការសន្ទនាថ្មី", "发起新对话"}),
         QStringLiteral("/contacts")},
        {QStringLiteral("group_add"), in({"Tạo nhóm mới", "Create new group", "បង្កើតក្រុមថ្មី", "新建群组"}),
         in({"Tạo nhóm chat mới", "Create a new group chat", "បង្កើតក្រុមជជែកថ្មី", "创建新群聊"}),
         QStringLiteral("/create-group")},
        {QStringLiteral("person_add"), in({"Thêm bạn", "Add friend", "បន្ថែមមិត្តភក្តិ", "添加好友"}),
         in({"Kết bạn qua ID hoặc QR", "Add friend by ID or QR", "បន្ថែមមិត្តភក្តិតាមរយៈ ID ឬ QR", "通过 ID 或二维码添加好友"}),
         QStringLiteral("/add-friend")},
        {QStringLiteral("redeem"), QStringLiteral("Sinh nhật đồng nghiệp"),
         QStringLiteral("Nhắc sinh nhật và gửi thiệp chúc mừng AI"), QStringLiteral("/ai/birthdays")},
    };
}

} // namespace tessaly::features::home
