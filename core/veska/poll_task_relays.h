#pragma once

#include "core/veska/matrix_task.h"
#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The messages that change a poll or a task: votes, closes, status changes
// and notes. Each names its target by the record's own id and by the id of
// the event that carried it; either may be empty.
namespace tessaly::core {

// The body, a marker and the compact JSON object, and the same object as
// the extra content of the message.
struct RelayMessage {
    QString body;
    ModelJson content;
};

// An empty selection withdraws the voter's vote.
RelayMessage pollVoteMessage(const QString& pollId, const QString& pollEventId, const QString& voterId,
                             const QString& voterName, const QStringList& selectedOptions);
RelayMessage pollCloseMessage(const QString& pollId, const QString& pollEventId, const QString& closedBy,
                              const QDateTime& closedAt);
RelayMessage taskStatusMessage(const QString& taskId, const QString& taskEventId, TaskStatus status,
                               const QString& updatedBy, const QDateTime& updatedAt);
RelayMessage taskNoteMessage(const QString& taskId, const QString& taskEventId, const TaskNote& note,
                             const QString& updatedBy, const QDateTime& updatedAt);

// What a vote or close message says. Who sent it is the event's, never the
// message's: the voter and closer members are not read.
struct PollRelay {
    bool isClose = false;
    std::optional<QString> pollId;
    // The relay's own event id when the message names none.
    QString pollEventId;
    // Absent in a vote that names no selection.
    std::optional<QStringList> selection;
};
// None for a body without its object or with a member of the wrong type.
std::optional<PollRelay> readPollRelay(const QString& body, const QString& relayEventId);

struct TaskUpdateRelay {
    QString taskId;
    // The relay's own event id when the message names none.
    QString taskEventId;
    std::optional<TaskStatus> status;
    // Absent too when the note is malformed; the status still counts.
    std::optional<TaskNote> note;
};
std::optional<TaskUpdateRelay> readTaskUpdateRelay(const QString& body, const QString& relayEventId);

} // namespace tessaly::core
