/*
 * Converts between the open conversation's record and its stored form field by field; files, file
 * names, file context, note and both flags are not carried over, so a restored record has their
 * defaults.
 */
#include "features/ai/models/chat_message.h"

#include "features/ai/models/ai_chat_session.h"

namespace tessaly::features::ai {

AIChatSessionMessage toSessionMessage(const ChatMessage& message)
{
    return {
        .role = message.role,
        .content = message.content,
        .timestamp = message.timestamp,
        .images = message.images,
        .attachmentNames = message.attachmentNames,
    };
}

ChatMessage fromSessionMessage(const AIChatSessionMessage& message)
{
    return {
        .role = message.role,
        .content = message.content,
        .timestamp = message.timestamp,
        .images = message.images,
        .attachmentNames = message.attachmentNames,
    };
}

} // namespace tessaly::features::ai
