/*
 * Narrows a list of messages to those one filter chip keeps, testing each message by its type,
 * media address, file name and text.
 */
#include "features/chat/screens/vault_message_filter.h"

#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// The name is lowered first, so "IMG.JPG" counts; a missing name is treated as empty and doesn't.
bool isImageFileName(const std::optional<QString>& name)
{
    const QString lower = name.value_or(QString()).toLower();
    return lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".png")) ||
           lower.endsWith(QLatin1String(".webp")) || lower.endsWith(QLatin1String(".jpeg"));
}

bool hasLink(const TimelineMessage& message)
{
    return message.body.contains(QLatin1String("http://")) || message.body.contains(QLatin1String("https://"));
}

// The chips may overlap: a message of type file with a media address and the name "photo.jpg" is
// kept by both 1 and 2.
bool keptByVaultChip(const TimelineMessage& message, int filter)
{
    const bool media = message.mediaUrl && !message.mediaUrl->isEmpty();
    switch (filter) {
    case 1:
        return message.type == MessageType::image || (media && isImageFileName(message.filename));
    case 2:
        return message.type == MessageType::file || (media && message.type != MessageType::image);
    case 3:
        return hasLink(message);
    case 4:
        // A text message with a link is left to chip 3.
        return message.type == MessageType::text && !hasLink(message);
    default:
        return true;
    }
}

} // namespace

// Takes the list by value, so a caller's own list stays whole unless it is moved in; the order of
// the kept messages doesn't change.
std::vector<TimelineMessage> vaultFilteredMessages(std::vector<TimelineMessage> messages, int filter)
{
    std::erase_if(messages, [filter](const TimelineMessage& message) { return !keptByVaultChip(message, filter); });
    return messages;
}

} // namespace tessaly::features::chat
