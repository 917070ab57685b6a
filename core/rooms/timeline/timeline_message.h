#pragma once

#include "core/rooms/timeline/message_enums.h"
#include "core/veska/matrix_poll.h"
#include "core/veska/matrix_task.h"
#include "core/voip/call_history.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tessaly::core {

// Reaction key to the number of reaction events with it, in first-seen order.
using ReactionCounts = QList<std::pair<QString, int>>;
// Reaction key to the names of the users who reacted with it, "Bạn" for us.
using ReactionUsers = QList<std::pair<QString, QStringList>>;

// The fields copyWith may change; an absent one keeps its value.
struct TimelineMessageChanges {
    std::optional<QString> body;
    std::optional<MessageType> type;
    std::optional<QDateTime> timestamp;
    std::optional<QString> threadRootId;
    std::optional<int> threadReplyCount;
    std::optional<QString> threadLatestReply;
    std::optional<QDateTime> threadLatestReplyAt;
    std::optional<bool> threadLatestReplyIsMine;
    std::optional<QString> editedEventId;
    std::optional<bool> hasUnconfirmedEdit;
};

// The display record of one timeline row: one event or one call.
// Never changed once built; copyWith makes the changed copies.
struct TimelineMessage {
    std::optional<ProjectedCallHistory> callHistory;
    // Only for type encrypted.
    std::optional<DecryptionFailureKind> decryptionFailureKind;
    QString id;
    QString eventId;
    QString senderId;
    QString senderName;
    std::optional<QString> senderAvatar;
    QString body;
    MessageType type = MessageType::text;
    // Local time.
    QDateTime timestamp;
    bool isMe = false;
    bool isEncrypted = false;
    bool isRedacted = false;
    std::optional<QString> replyToEventId;
    std::optional<QString> threadRootId;
    int threadReplyCount = 0;
    std::optional<QString> threadLatestReply;
    std::optional<QDateTime> threadLatestReplyAt;
    bool threadLatestReplyIsMine = false;
    bool isSystemNotice = false;
    SystemNoticeKind systemNoticeKind = SystemNoticeKind::other;
    // An identity change notice the user has not acknowledged yet.
    bool awaitsAcknowledgement = false;
    // The replaced event for an edit; after emission the latest edit applied.
    std::optional<QString> editedEventId;
    // An edit proven less than the message itself was left unapplied.
    bool hasUnconfirmedEdit = false;
    ReactionCounts reactions;
    QStringList myReactions;
    ReactionUsers reactionUsers;
    MessageStatus status = MessageStatus::synced;
    // Why the last send failed, for the user; empty unless status is error.
    QString sendFailure;
    std::optional<QString> mediaUrl;
    std::optional<QString> thumbnailUrl;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> size;
    std::optional<QString> mimetype;
    std::optional<QString> filename;
    std::optional<MatrixPoll> poll;
    std::optional<MatrixTask> task;
    // Each sample in [0.02, 1.0].
    std::optional<QList<double>> audioWaveform;
    std::optional<qint64> audioDurationMs;
    bool isVoiceMessage = false;
    MessageAuthenticity authenticity = MessageAuthenticity::unflagged;

    TimelineMessage copyWith(const TimelineMessageChanges& changes) const;

    bool operator==(const TimelineMessage&) const = default;
};

} // namespace tessaly::core
