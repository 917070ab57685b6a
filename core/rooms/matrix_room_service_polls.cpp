/*
 * Sends polls and tasks, and the votes, closings, status changes and notes that follow them. New
 * polls and tasks are sent as ordinary messages with extra JSON. Votes, closings and status
 * changes go local first: a snapshot is taken, the change is recorded in timelines_.annotations,
 * and sendLocalFirst shows it, sends it and rolls it back on failure. An unknown room yields an
 * empty event id; failed sends throw.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/poll_task_relays.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

using Json = nlohmann::ordered_json;

// A client without a user id yields an empty string here, not an exception. ownDisplayNameIn and
// sendTask test for that.
QString MatrixRoomService::ownUserIdOrThrow() const
{
    return QString::fromStdString(client().userId().value_or(std::string()));
}

// Reads the name from the room's member state. An unknown room, an empty user id, a missing
// member, content that is no object and an empty name all give no value, so callers choose their
// own fallback.
std::optional<QString> MatrixRoomService::ownDisplayNameIn(const QString& roomId, const QString& userId) const
{
    const auto room = getRoomById(roomId);
    if (!room || userId.isEmpty())
        return std::nullopt;
    const auto member = room->memberState(userId.toStdString());
    if (!member || !member->content.is_object())
        return std::nullopt;
    const QString name = QString::fromStdString(member->content.value("displayname", std::string()));
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The caller must have recorded its change in the annotations already, since the first emit is
// what shows it. restore undoes that change when the send throws; an empty restore means no
// rollback. The error is passed on in either case.
QCoro::Task<QString> MatrixRoomService::sendLocalFirst(QString roomId, QString body, Json extra,
                                                      TimelineAnnotations::Restore restore)
{
    // If the service moves to another generation during the send, the snapshot belongs to state
    // that is gone, and restoring it would write old data into the new state.
    const int generation = serviceGeneration_;
    emitTimeline(roomId, true);
    try {
        QString eventId = co_await sendMessage(std::move(body), roomId, std::move(extra));
        emitTimeline(roomId, true);
        co_return eventId;
    } catch (...) {
        // The view showed the change before the server had it.
        if (restore && generation == serviceGeneration_) {
            restore();
            emitTimeline(roomId, true);
        }
        throw;
    }
}

QCoro::Task<QString> MatrixRoomService::sendPoll(MatrixPoll poll, QString roomId)
{
    if (!getRoomById(roomId))
        co_return QString();
    Json extra = Json::object();
    extra["type"] = "poll";
    extra["poll"] = poll.toJson();
    // The poll travels twice: as JSON under "poll" and encoded in the message body.
    QString body = poll.encodeToMessageBody();
    co_return co_await sendMessage(std::move(body), roomId, std::move(extra));
}

QCoro::Task<QString> MatrixRoomService::votePoll(QString pollEventId, QString pollId, QString roomId,
                                                 QStringList selectedOptionIds)
{
    const QString userId = ownUserIdOrThrow();
    if (!getRoomById(roomId))
        co_return QString();
    const std::optional<QString> name = ownDisplayNameIn(roomId, userId);
    // A missing name must count as invalid here, because the other branch dereferences it. The
    // cleaned user id then stands in, with "Tôi" as its fallback.
    const QString voterName = DisplayNameSanitizer::isRawOrInvalid(name)
                                  ? DisplayNameSanitizer::cleanMatrixId(userId, QStringLiteral("Tôi"))
                                  : *name;
    TimelineAnnotations& annotations = timelines_.annotations;
    // Taken before the vote is recorded; a later snapshot would hold the new vote and restore
    // nothing.
    TimelineAnnotations::Restore restore = annotations.pollVoterSnapshot(roomId, pollId, pollEventId, userId);
    annotations.recordPollVote(roomId, pollId, pollEventId, userId, voterName, selectedOptionIds,
                               QDateTime::currentDateTime());
    RelayMessage vote = pollVoteMessage(pollId, pollEventId, userId, voterName, selectedOptionIds);
    co_return co_await sendLocalFirst(roomId, std::move(vote.body), std::move(vote.content), std::move(restore));
}

QCoro::Task<QString> MatrixRoomService::closePoll(QString pollEventId, QString pollId, QString roomId)
{
    const QString userId = ownUserIdOrThrow();
    if (!getRoomById(roomId))
        co_return QString();
    TimelineAnnotations& annotations = timelines_.annotations;
    // Same order as in votePoll: snapshot, record, then send.
    TimelineAnnotations::Restore restore = annotations.pollCloserSnapshot(roomId, pollId, pollEventId, userId);
    annotations.recordPollClose(roomId, pollId, pollEventId, userId);
    RelayMessage close = pollCloseMessage(pollId, pollEventId, userId, QDateTime::currentDateTime());
    co_return co_await sendLocalFirst(roomId, std::move(close.body), std::move(close.content), std::move(restore));
}

// Sends first, unlike the status changes, because the reminder needs the event id. If the send
// throws, no reminder is scheduled.
QCoro::Task<QString> MatrixRoomService::sendTask(QString roomId, MatrixTask task)
{
    if (!getRoomById(roomId))
        co_return QString();
    Json extra = Json::object();
    extra["type"] = "task";
    extra["task"] = task.toJson();
    QString body = task.encodeToMessageBody();
    const QString eventId = co_await sendMessage(std::move(body), roomId, std::move(extra));
    const QString userId = ownUserIdOrThrow();
    MatrixTask::Changes sentAs;
    // An empty id is left out of the changes, so the copy is not given an empty event id.
    if (!eventId.isEmpty())
        sentAs.eventId = eventId;
    sentAs.roomId = roomId;
    const MatrixTask sent = task.copyWith(std::move(sentAs));
    // An empty user id becomes no value, and then no display name is looked up either.
    const std::optional<QString> reminderUser = userId.isEmpty() ? std::nullopt : std::optional<QString>(userId);
    TaskReminderService::instance().scheduleReminder(reminderUser ? ownDisplayNameIn(roomId, userId) : std::nullopt,
                                                     reminderUser, roomId, sent);
    emitTimeline(roomId, true);
    co_return eventId;
}

QCoro::Task<QString> MatrixRoomService::updateTaskStatus(TaskStatus status, QString roomId, QString taskEventId,
                                                         QString taskId)
{
    const QString userId = ownUserIdOrThrow();
    if (!getRoomById(roomId))
        co_return QString();
    // One timestamp serves both the local record and the message, so the two agree on when the
    // status changed.
    const QDateTime now = QDateTime::currentDateTime();
    TimelineAnnotations& annotations = timelines_.annotations;
    TimelineAnnotations::Restore restore = annotations.taskStateSnapshot(roomId, taskId, taskEventId);
    // Completing or cancelling also drops the task's reminder.
    annotations.recordTaskUpdate(roomId, taskId, taskEventId, status, userId, now);
    RelayMessage update = taskStatusMessage(taskId, taskEventId, status, userId, now);
    co_return co_await sendLocalFirst(roomId, std::move(update.body), std::move(update.content), std::move(restore));
}

QCoro::Task<QString> MatrixRoomService::addTaskNote(QString noteText, QString roomId, QString taskEventId,
                                                    QString taskId)
{
    const QString userId = ownUserIdOrThrow();
    const QString text = noteText.trimmed();
    // The text is trimmed before this test, so a note of blanks alone is not sent.
    if (!getRoomById(roomId) || text.isEmpty())
        co_return QString();
    const QDateTime now = QDateTime::currentDateTime();
    // The id is built from the time in milliseconds: 1700000000000 gives "note_1700000000000".
    const TaskNote note{QStringLiteral("note_") + QString::number(now.toMSecsSinceEpoch()), userId,
                        ownDisplayNameIn(roomId, userId).value_or(QStringLiteral("Tôi")), text, now};
    timelines_.annotations.recordTaskNote(roomId, taskId, taskEventId, note);
    RelayMessage update = taskNoteMessage(taskId, taskEventId, note, userId, now);
    // No restore is passed, so sendLocalFirst leaves the recorded note in place when the send
    // fails.
    co_return co_await sendLocalFirst(roomId, std::move(update.body), std::move(update.content), {});
}

QCoro::Task<QString> MatrixRoomService::pingTaskAssignee(QString roomId, MatrixTask task)
{
    if (!getRoomById(roomId))
        co_return QString();
    const QString assignee = task.assigneeName.value_or(QString());
    // With assignee "An" and title "Báo cáo" the text begins "🔔 @An: Nhắc việc: "Báo cáo"";
    // without an assignee it addresses "Cả nhóm". It is a plain message with no task JSON
    // attached.
    QString text = QStringLiteral("🔔 ");
    text += assignee.isEmpty() ? QStringLiteral("Cả nhóm") : QStringLiteral("@") + assignee;
    text += QStringLiteral(": Nhắc việc: \"") + task.title + QStringLiteral("\" (Hạn chót: ");
    text += task.deadlineFormatted();
    text += QStringLiteral("). Vui lòng kiểm tra và cập nhật tiến độ!");
    co_return co_await sendMessage(std::move(text), roomId);
}

} // namespace tessaly::core
