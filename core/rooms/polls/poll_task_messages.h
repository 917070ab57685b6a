#pragma once

#include "core/veska/matrix_poll.h"
#include "core/veska/matrix_task.h"
#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>

namespace tessaly::core {

// The written forms of polls, tasks and their updates: each message body is
// a marker and the compact JSON object that also goes as extra content.
ModelJson pollToJson(const MatrixPoll& poll);
ModelJson taskToJson(const MatrixTask& task);
ModelJson taskNoteToJson(const TaskNote& note);
QString taskStatusName(TaskStatus status);

// "📊 [POLL_DATA]: " and {"type": "poll", "poll": ...}.
QString pollMessageBody(const MatrixPoll& poll);
// The task's title, deadline and assignee lines, then its data line.
QString taskMessageBody(const MatrixTask& task);
// A vote, close or task update: the marker, then the object.
QString relayMessageBody(const QString& marker, const ModelJson& object);

// The Vietnamese deadline of a task card and reminder ping, as of now.
QString taskDeadlineText(const MatrixTask& task, const QDateTime& now);

} // namespace tessaly::core
