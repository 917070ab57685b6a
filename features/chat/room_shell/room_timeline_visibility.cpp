/*
 * Filters a room's messages down to those the timeline draws. Each message has to pass two tests:
 * shown applies the general rules and the user's preferences, keptByVaultFilter applies the chip
 * picked in the personal cloud room. Nothing is kept between calls, and the messages kept are
 * copied in their given order.
 */
#include "features/chat/room_shell/room_timeline_visibility.h"

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::SystemNoticeKind;
using core::TimelineMessage;

bool noticeShown(const TimelineMessage& message, const core::ChatPreferences& preferences)
{
    switch (message.systemNoticeKind) {
    case SystemNoticeKind::joinLeave:
        return preferences.showJoinLeaves;
    case SystemNoticeKind::displayNameChange:
        return preferences.showDisplaynameChanges;
    case SystemNoticeKind::avatarChange:
        return preferences.showAvatarChanges;
    case SystemNoticeKind::other:
    case SystemNoticeKind::identityChange:
        return true;
    }
    // Reached only by a value outside the enumerators above; such a notice is shown.
    return true;
}

bool shown(const TimelineMessage& message, const QSet<QString>& hiddenIds, const core::ChatPreferences& preferences)
{
    if (message.threadRootId)
        return false;
    if (message.isSystemNotice && message.body.trimmed().isEmpty())
        return false;
    if (hiddenIds.contains(message.eventId))
        return false;
    // A redaction can be marked by the flag or by the type, so either is enough to hide it.
    if (!preferences.showRedactions && (message.isRedacted || message.type == MessageType::redacted))
        return false;
    return !message.isSystemNotice || noticeShown(message, preferences);
}

bool isImageFilename(const std::optional<QString>& name)
{
    const QString lower = name.value_or(QString()).toLower();
    return lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".png")) ||
           lower.endsWith(QLatin1String(".webp")) || lower.endsWith(QLatin1String(".jpeg"));
}

bool hasLink(const TimelineMessage& message)
{
    return message.body.contains(QLatin1String("http://")) || message.body.contains(QLatin1String("https://"));
}

bool keptByVaultFilter(const TimelineMessage& message, int filter)
{
    // The chips overlap. A file message named "cat.PNG" with a media URL is kept by 1, as the name
    // is compared in lower case, and by 2 because of its type. A text with a link is kept by 3 and
    // left out by 4.
    const bool media = message.mediaUrl && !message.mediaUrl->isEmpty();
    switch (filter) {
    case 1:
        return message.type == MessageType::image || (media && isImageFilename(message.filename));
    case 2:
        return message.type == MessageType::file || (media && message.type != MessageType::image);
    case 3:
        return hasLink(message);
    case 4:
        return message.type == MessageType::text && !hasLink(message);
    default:
        return true;
    }
}

} // namespace

std::vector<TimelineMessage> RoomTimelineVisibility::visibleMessages(const QSet<QString>& hiddenIds, bool selfChat,
                                                                     const std::vector<TimelineMessage>& messages,
                                                                     int vaultFilter,
                                                                     const core::ChatPreferences& preferences)
{
    // Outside the personal cloud room the chip's value is ignored: with selfChat false, a
    // vaultFilter of 2 becomes 0 and filters nothing.
    const int filter = selfChat ? vaultFilter : 0;
    std::vector<TimelineMessage> visible;
    visible.reserve(messages.size());
    for (const TimelineMessage& message : messages)
        if (shown(message, hiddenIds, preferences) && keptByVaultFilter(message, filter))
            visible.push_back(message);
    return visible;
}

} // namespace tessaly::features::chat
