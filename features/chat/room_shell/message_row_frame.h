#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/room_shell/timeline_rows.h"

#include <QDateTime>
#include <QString>

namespace tessaly::features::chat {

enum class MessageRowKind { call, notice, bubble };
enum class NoticeKind { joined, left, profile, info, identity };

struct BubbleCorners {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;
    bool operator==(const BubbleCorners&) const = default;
};

// What the frame reads besides the message.
struct MessageRowInputs {
    double bubbleRadius = 16;
    bool compact = false;
    bool alwaysShowTimestamps = false;
    bool enableBigEmoji = true;
    TimelineRowPlacement placement;
    bool hasReaders = false;
};

// The values one message row is drawn from.
struct MessageRowFrame {
    MessageRowKind kind = MessageRowKind::bubble;
    bool image = false;
    bool audio = false;
    bool video = false;
    bool file = false;
    bool undecryptable = false;
    bool bigEmoji = false;
    bool framed = false;
    bool plainText = false;
    bool showTime = false;
    bool swipeToReply = false;
    double topSpacing = 0;
    double bottomSpacing = 0;
    BubbleCorners corners;

    bool operator==(const MessageRowFrame&) const = default;
};

MessageRowFrame frameMessageRow(const core::TimelineMessage& message, const MessageRowInputs& inputs);

// The bubble's time line: the clock, and for the last of a group from
// another day its day and month (and year when not this one).
QString formatBubbleTimestamp(const QDateTime& time, bool lastInGroup, const QDateTime& now, bool twelveHour);
// At most four code points, all emoji.
bool isOnlyEmoji(const QString& text);

NoticeKind classifyNotice(const QString& body);
// An identity change by its kind, any other notice by its text.
NoticeKind noticeKindOf(const core::TimelineMessage& message);
// The notice's body without markup, entities decoded once.
QString noticeText(const QString& body);

} // namespace tessaly::features::chat
