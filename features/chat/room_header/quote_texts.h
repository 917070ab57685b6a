#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QString>

namespace tessaly::features::chat {

// The one-line quote of a message in the reply and edit bars and inside
// reply bubbles; never empty.
QString formatReplyQuoteText(const core::TimelineMessage& message);
// The pinned banner's preview: like the quote, but media without captions
// and a poll with its question.
QString formatPinnedPreviewText(const core::TimelineMessage& message);

} // namespace tessaly::features::chat
