#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
struct TimelineItem;
}

namespace tessaly::core {

// What other events say about messages: reactions, poll votes and closes,
// task statuses and notes. In memory only, emptied for a new account.
// Polls and tasks are found under their own id and the id of the event that
// carried them, both within their room: nothing sent in one room changes a
// poll or task of another.
class TimelineAnnotations {
public:
    struct Reactions {
        ReactionCounts counts;
        QStringList mine;
        ReactionUsers users;
    };

    // cancelReminder: drops a task's reminder by task key; now: the clock
    // for votes and updates recorded without a time.
    explicit TimelineAnnotations(std::function<void(const QString& key)> cancelReminder = {},
                                 std::function<QDateTime()> now = {});

    // Rebuilds the reactions from one timeline; senderName names each other
    // sender once per pass, ownUserId stands as "Bạn".
    void processReactions(const std::vector<platform::matrix::TimelineItem>& items, const QString& ownUserId,
                          const std::function<QString(const QString& senderId)>& senderName);
    Reactions reactionsFor(const QString& eventId) const;

    // A vote or close relay message; the voter is always the sender and is
    // shown by voterName.
    void processIncomingVoteEvent(const QString& roomId, const QString& body, const QString& eventId,
                                  const QString& senderId, const QString& voterName, const QDateTime& time);
    void recordPollVote(const QString& roomId, const QString& pollId, const QString& pollEventId,
                        const QString& voterId, const QString& voterName, const QStringList& selection,
                        std::optional<QDateTime> time = std::nullopt);
    // Honoured only for the poll's own creator, also when the poll loads later.
    void recordPollClose(const QString& roomId, const QString& pollId, const QString& pollEventId,
                         const QString& closerId);
    // The parsed poll with its known votes and closing applied; each voter
    // is shown by the name recorded with the vote.
    MatrixPoll applyToPoll(const QString& roomId, const MatrixPoll& poll, const QString& eventId) const;

    // A status change counts for the sender; a note only when its sender
    // is its author.
    void processIncomingTaskUpdateEvent(const QString& roomId, const QString& body, const QString& eventId,
                                        const QString& senderId, const QDateTime& time);
    // Of several updates the latest by time wins; an equal time replaces.
    void recordTaskUpdate(const QString& roomId, const QString& taskId, const QString& taskEventId, TaskStatus status,
                          const QString& updaterId, std::optional<QDateTime> time = std::nullopt);
    void recordTaskNote(const QString& roomId, const QString& taskId, const QString& taskEventId, const TaskNote& note);
    // The parsed task with its known status, updater, time and notes.
    MatrixTask applyToTask(const QString& roomId, const MatrixTask& task, const QString& eventId) const;

    // What a vote, close or status change of the user would replace, put
    // back by the returned call when its send fails.
    using Restore = std::function<void()>;
    Restore pollVoterSnapshot(const QString& roomId, const QString& pollId, const QString& pollEventId,
                              const QString& voterId);
    Restore pollCloserSnapshot(const QString& roomId, const QString& pollId, const QString& pollEventId,
                               const QString& closerId);
    Restore taskStateSnapshot(const QString& roomId, const QString& taskId, const QString& taskEventId);

    // Relay messages already read; the set is emptied after a pass that
    // leaves it above its bound, so the next pass reads all of them again.
    bool wasExamined(const QString& eventId) const { return examined_.contains(eventId); }
    void markExamined(const QString& eventId) { examined_.insert(eventId); }
    void endRelayPass();

    void clear();

private:
    struct TaskState {
        TaskStatus status = TaskStatus::pending;
        QString updatedBy;
        QDateTime updatedAt;
    };

    // The non-empty of the two ids, the own id first, each within the room.
    static QStringList keysOf(const QString& roomId, const QString& id, const QString& eventId);

    std::function<void(const QString&)> cancelReminder_;
    std::function<QDateTime()> now_;
    QHash<QString, ReactionCounts> reactionCounts_;
    QHash<QString, QStringList> myReactionKeys_;
    QHash<QString, ReactionUsers> reactionSenders_;
    QSet<QString> examined_;
    // Poll and task keys: room id and poll or task id (or its event id).
    QHash<QString, QHash<QString, QStringList>> pollVotes_;
    QHash<QString, QHash<QString, QString>> pollVoterNames_;
    QHash<QString, QHash<QString, QDateTime>> pollVoteTimes_;
    // Who sent a close, until the poll shows whether that was its creator.
    QHash<QString, QSet<QString>> pollClosers_;
    QHash<QString, TaskState> taskStates_;
    QHash<QString, QList<TaskNote>> taskNotes_;
};

} // namespace tessaly::core
