#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/polls/poll_task_messages.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

using Json = nlohmann::ordered_json;
namespace jf = json_fields;

QString MatrixRoomService::ownUserIdOrThrow() const
{
    return QString::fromStdString(client().userId().value_or(std::string()));
}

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

QCoro::Task<QString> MatrixRoomService::sendLocalFirst(QString roomId, QString body, Json extra,
                                                      TimelineAnnotations::Restore restore)
{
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
    Json extra = {{"type", "poll"}, {"poll", pollToJson(poll)}};
    co_return co_await sendMessage(pollMessageBody(poll), roomId, std::move(extra));
}

QCoro::Task<QString> MatrixRoomService::votePoll(QString pollEventId, QString pollId, QString roomId,
                                                 QStringList selectedOptionIds)
{
    const QString userId = ownUserIdOrThrow();
    if (!getRoomById(roomId))
        co_return QString();
    const std::optional<QString> name = ownDisplayNameIn(roomId, userId);
    const QString voterName = DisplayNameSanitizer::isRawOrInvalid(name)
                                  ? DisplayNameSanitizer::cleanMatrixId(userId, QStringLiteral("Tôi"))
                                  : *name;
    TimelineAnnotations& annotations = timelines_.annotations;
    TimelineAnnotations::Restore restore = annotations.pollVoterSnapshot(roomId, pollId, pollEventId, userId);
    annotations.recordPollVote(roomId, pollId, pollEventId, userId, voterName, selectedOptionIds,
                               QDateTime::currentDateTime());
    Json vote = {{"type", "poll_vote"},
                 {"poll_id", pollId.toStdString()},
                 {"poll_event_id", pollEventId.toStdString()},
                 {"voter_id", userId.toStdString()},
                 {"voter_name", voterName.toStdString()},
                 {"selected_options", jf::textArray(selectedOptionIds)}};
    QString body = relayMessageBody(QStringLiteral("🗳️ [POLL_VOTE]: "), vote);
    co_return co_await sendLocalFirst(roomId, std::move(body), std::move(vote), std::move(restore));
}

QCoro::Task<QString> MatrixRoomService::closePoll(QString pollEventId, QString pollId, QString roomId)
{
    const QString userId = ownUserIdOrThrow();
    if (!getRoomById(roomId))
        co_return QString();
    TimelineAnnotations& annotations = timelines_.annotations;
    TimelineAnnotations::Restore restore = annotations.pollCloserSnapshot(roomId, pollId, pollEventId, userId);
    annotations.recordPollClose(roomId, pollId, pollEventId, userId);
    Json close = {{"type", "poll_close"},
                  {"poll_id", pollId.toStdString()},
                  {"poll_event_id", pollEventId.toStdString()},
                  {"closed_by", userId.toStdString()},
                  {"closed_at", jf::isoText(QDateTime::currentDateTime()).toStdString()}};
    QString body = relayMessageBody(QStringLiteral("🔒 [POLL_CLOSE]: "), close);
    co_return co_await sendLocalFirst(roomId, std::move(body), std::move(close), std::move(restore));
}

QCoro::Task<QString> MatrixRoomService::sendTask(QString roomId, MatrixTask task)
{
    if (!getRoomById(roomId))
        co_return QString();
    Json extra = {{"type", "task"}, {"task", taskToJson(task)}};
    const QString eventId = co_await sendMessage(taskMessageBody(task), roomId, std::move(extra));
    const QString userId = ownUserIdOrThrow();
    MatrixTask sent = task;
    if (!eventId.isEmpty())
        sent.eventId = eventId;
    sent.roomId = roomId;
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
    const QDateTime now = QDateTime::currentDateTime();
    TimelineAnnotations& annotations = timelines_.annotations;
    TimelineAnnotations::Restore restore = annotations.taskStateSnapshot(roomId, taskId, taskEventId);
    // Completing or cancelling also drops the task's reminder.
    annotations.recordTaskUpdate(roomId, taskId, taskEventId, status, userId, now);
    Json update = {{"type", "task_update"},
                   {"task_id", taskId.toStdString()},
                   {"task_event_id", taskEventId.toStdString()},
                   {"status", taskStatusName(status).toStdString()},
                   {"updated_by", userId.toStdString()},
                   {"updated_at", jf::isoText(now).toStdString()}};
    QString body = relayMessageBody(QStringLiteral("📋 [TASK_UPDATE]: "), update);
    co_return co_await sendLocalFirst(roomId, std::move(body), std::move(update), std::move(restore));
}

QCoro::Task<QString> MatrixRoomService::addTaskNote(QString noteText, QString roomId, QString taskEventId,
                                                    QString taskId)
{
    const QString userId = ownUserIdOrThrow();
    const QString text = noteText.trimmed();
    if (!getRoomById(roomId) || text.isEmpty())
        co_return QString();
    const QDateTime now = QDateTime::currentDateTime();
    const TaskNote note{QStringLiteral("note_") + QString::number(now.toMSecsSinceEpoch()), userId,
                        ownDisplayNameIn(roomId, userId).value_or(QStringLiteral("Tôi")), text, now};
    timelines_.annotations.recordTaskNote(roomId, taskId, taskEventId, note);
    Json update = {{"type", "task_update"},
                   {"task_id", taskId.toStdString()},
                   {"task_event_id", taskEventId.toStdString()},
                   {"note", taskNoteToJson(note)},
                   {"updated_by", userId.toStdString()},
                   {"updated_at", jf::isoText(now).toStdString()}};
    QString body = relayMessageBody(QStringLiteral("📝 [TASK_UPDATE]: "), update);
    co_return co_await sendLocalFirst(roomId, std::move(body), std::move(update), {});
}

QCoro::Task<QString> MatrixRoomService::pingTaskAssignee(QString roomId, MatrixTask task)
{
    if (!getRoomById(roomId))
        co_return QString();
    const QString assignee = task.assigneeName.value_or(QString());
    QString text = QStringLiteral("🔔 ");
    text += assignee.isEmpty() ? QStringLiteral("Cả nhóm") : QStringLiteral("@") + assignee;
    text += QStringLiteral(": Nhắc việc: \"") + task.title + QStringLiteral("\" (Hạn chót: ");
    text += taskDeadlineText(task, QDateTime::currentDateTime());
    text += QStringLiteral("). Vui lòng kiểm tra và cập nhật tiến độ!");
    co_return co_await sendMessage(std::move(text), roomId);
}

} // namespace tessaly::core
