/*
 * Splits a thread's messages into display blocks in one pass. group() compares each message with
 * the one before it and either extends the last block or opens a new one.
 */
#include "features/chat/threads/thread_message_group.h"

#include <algorithm>
#include <array>

namespace tessaly::features::chat {

namespace {

using core::MessageType;
using core::TimelineMessage;

// Inclusive: messages exactly 120000 ms apart still join.
constexpr qint64 kJoinGapMs = 120 * 1000;

bool standsAlone(const TimelineMessage& message)
{
    return message.isSystemNotice || ThreadMessageGrouping::isMediaMessage(message);
}

// The gap is measured between neighbours, not from the block's start, so messages at 0:00, 1:50
// and 3:40 form one block. Those at 23:59:30 and 00:00:10 split by date. Checking both messages
// for standing alone closes a block after a picture as well as before it.
bool splitsBetween(const TimelineMessage& previous, const TimelineMessage& message, const QString& sender)
{
    // Each time's calendar day in the zone it carries.
    return message.senderId != sender || std::abs(previous.timestamp.msecsTo(message.timestamp)) > kJoinGapMs
           || previous.timestamp.date() != message.timestamp.date() || standsAlone(previous) || standsAlone(message);
}

ThreadMessageGroup opened(const TimelineMessage& first)
{
    const bool shown = !first.isSystemNotice;
    return {.messages = {first}, .showAvatar = shown, .showSenderName = shown};
}

} // namespace

std::vector<ThreadMessageGroup> ThreadMessageGrouping::group(const std::vector<TimelineMessage>& messages)
{
    std::vector<ThreadMessageGroup> groups;
    for (size_t i = 0; i < messages.size(); ++i) {
        // The test for i == 0 must come first, as groups.back() needs an existing block.
        if (i == 0 || splitsBetween(messages[i - 1], messages[i], groups.back().messages.front().senderId))
            groups.push_back(opened(messages[i]));
        else
            groups.back().messages.push_back(messages[i]);
    }
    return groups;
}

bool ThreadMessageGrouping::isMediaMessage(const TimelineMessage& message)
{
    static constexpr std::array mediaTypes = {MessageType::image, MessageType::video, MessageType::audio,
                                              MessageType::file};
    // A non-empty media URL is enough, whatever the message type says.
    return std::find(mediaTypes.begin(), mediaTypes.end(), message.type) != mediaTypes.end()
           || (message.mediaUrl && !message.mediaUrl->isEmpty());
}

} // namespace tessaly::features::chat
