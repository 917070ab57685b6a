#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// The thread's replies as the thread view shows them: the thread cache's,
// a room timeline copy of the same event winning, confirmed ones first,
// each part oldest first.
std::vector<core::TimelineMessage> mergeThreadReplies(const std::vector<core::TimelineMessage>& cached,
                                                      const std::vector<core::TimelineMessage>& timeline,
                                                      const QString& rootId);

// The root card's time: "Vừa xong", minutes or hours ago, else "5/3/2024 09:07".
QString threadRootTime(const QDateTime& at, const QDateTime& now);

// A name that reads as a picture.
bool isThreadImageFile(const std::optional<QString>& fileName);

// What a reply row needs besides the message.
struct ThreadRowContext {
    QString rootEventId;
    QString highlightedEventId;
    std::function<bool(const core::TimelineMessage&)> seen;
    // A failed own reply whose send can be retried.
    std::function<bool(const core::TimelineMessage&)> canRetry;
    std::function<QString(const QString& senderId)> senderStatus;
};

// One row per reply, grouped: eventId, senderId, senderName, senderAvatar,
// isMe, kind ("image", "attachment", "text" or "notice"), text, mediaUrl,
// fileName, sizeText, attachmentIcon, timeText, status, seen, canRetry,
// sendFailure (why a failed own reply was not sent), reactions (the
// first three: key, label, mine), firstInGroup, lastInGroup, senderStatus,
// quote (shown, senderName, text, isMedia, target) and highlighted.
QVariantList threadReplyRows(const std::vector<core::TimelineMessage>& replies, const ThreadRowContext& context);

// The root card: eventId, senderId, senderName, senderAvatar, timeText,
// isImage, text, reactions (all), senderStatus.
QVariantMap threadRootCard(const core::TimelineMessage& root, const QString& senderStatus, const QDateTime& now);

} // namespace tessaly::features::chat
