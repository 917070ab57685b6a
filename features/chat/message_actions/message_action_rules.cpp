/*
 * Decides what a message's menus offer and computes what they need: flags, position, link, file
 * names, reminder times, forwarding targets and reactions. The functions keep no state and take
 * the clock, the overlay size and the pin and star marks as arguments, so the same input gives the
 * same answer. For the flags, mayRedactOthers is asked first and its result handed to
 * messageMenuFlags.
 */
#include "features/chat/message_actions/message_action_rules.h"

#include "core/rooms/power_levels.h"
#include "core/rooms/timeline/message_text.h"
#include "core/utils/html_unescape_util.h"
#include "core/utils/vietnamese_text.h"
#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

constexpr int kDefaultRedactLevel = 50;
// The reaction row, the AI row, the footer and the dividers.
constexpr double kFixedMenuHeight = 138;
constexpr double kEntryHeight = 27.5;
constexpr double kMinMenuHeight = 120;

int redactLevel(const platform::matrix::Room& room)
{
    const auto levels = room.state("m.room.power_levels");
    if (!levels || !levels->content.is_object() || !levels->content.contains("redact"))
        return kDefaultRedactLevel;
    // A redact level that is not an integer, such as the text "100", counts as not set and gives
    // 50.
    const auto& value = levels->content["redact"];
    return value.is_number_integer() ? value.get<int>() : kDefaultRedactLevel;
}

bool isMediaType(MessageType type)
{
    return type == MessageType::image || type == MessageType::file || type == MessageType::video
           || type == MessageType::audio;
}

} // namespace

bool mayRedactOthers(const platform::matrix::Room& room, const QString& userId)
{
    // Membership is tested before the level, so a high level is of no use to someone who has left.
    // The comparison includes equality: level 50 is enough where 50 is required.
    if (room.membership() != "join")
        return false;
    return core::powerLevelOf(room, userId) >= redactLevel(room);
}

MessageMenuFlags messageMenuFlags(const TimelineMessage& message, bool mayRedactOthersInRoom, bool pinned,
                                  bool starred)
{
    const bool hasText = !message.body.trimmed().isEmpty();
    const bool redacted = message.isRedacted || message.type == MessageType::redacted;
    MessageMenuFlags flags;
    flags.own = message.isMe;
    flags.mayRecall = message.isMe || mayRedactOthersInRoom;
    flags.pinned = pinned;
    flags.starred = starred;
    flags.media = isMediaType(message.type);
    // The body counts whatever the type, so an image with a non-blank body can become a task;
    // polls and tasks cannot.
    flags.mayMakeTask = !redacted && message.type != MessageType::poll && message.type != MessageType::task && hasText;
    flags.maySelectText = !redacted && hasText;
    flags.mayEdit = message.isMe && message.type == MessageType::text;
    return flags;
}

ContextMenuPlacement placeContextMenu(QPointF pointer, QSizeF overlay, int listedEntries)
{
    constexpr double margin = ContextMenuPlacement::kMargin;
    const double width = overlay.width();
    const double height = overlay.height();
    // With 8 entries this is 27.5 * 8 + 138 = 358. In an 800 x 600 overlay with the pointer at
    // (700, 500), x is cut to 800 - 236 - 8 = 556. Since 500 + 358 passes 592, the menu opens
    // upwards at y = 142, and maxHeight is 584.
    const double estimated = kEntryHeight * listedEntries + kFixedMenuHeight;
    ContextMenuPlacement placement;
    // std::clamp needs its upper bound to be no less than the lower one. The inner max ensures
    // that in an overlay narrower than 252, where the menu then starts at the margin.
    placement.x = std::clamp(pointer.x(), margin, std::max(margin, width - ContextMenuPlacement::kWidth - margin));
    if (pointer.y() + estimated > height - margin)
        placement.y = std::clamp(pointer.y() - estimated, margin, std::max(margin, height - estimated - margin));
    else
        placement.y = std::max(pointer.y(), margin);
    // In an overlay lower than 136 the minimum of 120 wins over the margins.
    placement.maxHeight = std::max(height - 2 * margin, kMinMenuHeight);
    return placement;
}

QString messageLink(const QString& roomId, const QString& eventId, const QString& base)
{
    return base + QStringLiteral("/#/") + roomId + u'/' + eventId;
}

QString defaultAttachmentName(const TimelineMessage& message, qint64 nowMs)
{
    if (message.filename && !message.filename->isEmpty())
        return *message.filename;
    if (message.type == MessageType::image)
        return QStringLiteral("image_") + QString::number(nowMs) + QStringLiteral(".jpg");
    // Carries no extension, unlike the image case: at time 1000 the names are "image_1000.jpg" and
    // "file_1000".
    return QStringLiteral("file_") + QString::number(nowMs);
}

QString defaultShareName(const TimelineMessage& message)
{
    if (message.filename && !message.filename->isEmpty())
        return *message.filename;
    // Built from the event id and not the clock, so sharing the same unnamed message again gives
    // the same name.
    return QStringLiteral("media_") + message.eventId;
}

QString selectableMessageText(const QString& body)
{
    // Trimming comes last so that blanks left at the ends by the two earlier steps go as well.
    return core::HtmlUnescapeUtil::stripTags(core::cleanQuoteFallback(body)).trimmed();
}

std::vector<ReminderRow> reminderRows(const QDateTime& openedAt)
{
    std::vector<ReminderRow> rows{{ReminderChoice::in15Minutes, QStringLiteral("Sau 15 phút")},
                                  {ReminderChoice::in1Hour, QStringLiteral("Sau 1 giờ")}};
    // The comparison is strict: a dialog opened at 16:59 has this row, one opened at 17:00 does
    // not.
    if (reminderTime(ReminderChoice::thisEvening, openedAt, openedAt) > openedAt)
        rows.push_back({ReminderChoice::thisEvening, QStringLiteral("Chiều nay lúc 17:00")});
    rows.push_back({ReminderChoice::tomorrowMorning, QStringLiteral("Sáng mai lúc 09:00")});
    return rows;
}

// Opened at 10:00 and tapped at 10:05, the 15-minute row gives 10:20. Opened at 23:59 and tapped
// after midnight, "tomorrow" still means the day after the opening, as the label said when it was
// shown.
QDateTime reminderTime(ReminderChoice choice, const QDateTime& openedAt, const QDateTime& tappedAt)
{
    switch (choice) {
    case ReminderChoice::in15Minutes:
        return tappedAt.addSecs(900);
    case ReminderChoice::in1Hour:
        return tappedAt.addSecs(3600);
    case ReminderChoice::thisEvening:
        return QDateTime(openedAt.date(), QTime(17, 0));
    case ReminderChoice::tomorrowMorning:
        return QDateTime(openedAt.date().addDays(1), QTime(9, 0));
    }
    return tappedAt;
}

QString reminderTimeText(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm dd/MM/yyyy"));
}

std::vector<core::RoomInfo> forwardCandidates(const std::vector<core::RoomInfo>& rooms, const QString& query)
{
    // The query and the names go through the same fold, or they would not compare alike. Matches
    // keep the order of the input.
    const QString folded = core::VietnameseText::fold(query.trimmed());
    if (folded.isEmpty())
        return rooms;
    std::vector<core::RoomInfo> matching;
    std::copy_if(rooms.begin(), rooms.end(), std::back_inserter(matching), [&folded](const core::RoomInfo& room) {
        return core::VietnameseText::fold(room.name).contains(folded);
    });
    return matching;
}

QStringList contextMenuReactions()
{
    return {QStringLiteral("👍"), QStringLiteral("❤️"), QStringLiteral("😂"),
            QStringLiteral("😮"), QStringLiteral("😢"), QStringLiteral("🔥")};
}

// Uses 😆, 😲 and 😭 where the context menu has 😂, 😮 and 😢; these are different keys, not other
// drawings of the same one.
QStringList actionSheetReactions()
{
    return {QStringLiteral("❤️"), QStringLiteral("👍"), QStringLiteral("😆"),
            QStringLiteral("😲"), QStringLiteral("😭"), QStringLiteral("😡")};
}

QStringList quickReactionPopupReactions()
{
    return {QStringLiteral("👍"), QStringLiteral("❤️"), QStringLiteral("😂"), QStringLiteral("😮"),
            QStringLiteral("😢"), QStringLiteral("🙏"), QStringLiteral("🔥"), QStringLiteral("🎉")};
}

} // namespace tessaly::features::chat
