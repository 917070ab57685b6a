/*
 * Holds one task for its card and runs the card's actions as coroutines that are started and not
 * awaited. The task changes through setTaskJson alone: a successful toggle reports feedback but
 * leaves the shown status to the next JSON. Each action copies the ids and the task before its
 * first suspension and holds the controller through a QPointer, so the card may go away or be
 * given another task meanwhile. Results come back through the feedback signal.
 */
#include "features/chat/polls_tasks/task_card_controller.h"

#include "features/chat/polls_tasks/room_action.h"
#include "features/chat/polls_tasks/task_actions.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

constexpr int kStatusFeedbackMs = 2000;
constexpr int kTaskCardFeedbackMs = 4000;

} // namespace

TaskCardController::TaskCardController(QObject* parent) : QObject(parent) {}

void TaskCardController::setTaskJson(const QString& json)
{
    // Setting the same text again neither parses nor notifies, so bindings are not re-evaluated
    // for nothing.
    if (json == taskJson_)
        return;
    taskJson_ = json;
    try {
        task_ = core::MatrixTask::fromJson(core::ModelJson::parse(json.toStdString()));
    } catch (const std::exception&) {
        // Unreadable JSON shows a default task rather than the previous one, whose details would
        // no longer match taskJson_.
        task_ = {};
    }
    Q_EMIT changed();
}

QString TaskCardController::priorityLabel() const
{
    return taskPriorityLabel(task_.priority);
}

QString TaskCardController::priorityColor() const
{
    return taskPriorityColor(task_.priority);
}

QString TaskCardController::assigneeText() const
{
    // A missing name and an empty one both read as the whole group.
    const QString name = task_.assigneeName.value_or(QString());
    return QStringLiteral("Thực hiện: ") + (name.isEmpty() ? QStringLiteral("Cả nhóm") : name);
}

QStringList TaskCardController::noteLines() const
{
    QStringList lines;
    // The line carries markup, so name and text are escaped; a note "a < b" would otherwise be
    // read as a tag.
    for (const core::TaskNote& note : task_.notes)
        lines.append(QStringLiteral("• <b>") + note.authorName.toHtmlEscaped() + QStringLiteral(":</b> ") +
                     note.text.toHtmlEscaped());
    return lines;
}

void TaskCardController::toggleStatus()
{
    // Drops a second tap until the first send has ended; both would start from the same task_ and
    // ask for the same status.
    if (updating_)
        return;
    updating_ = true;
    Q_EMIT changed();
    [](QPointer<TaskCardController> self, QString roomId, QString eventId, core::MatrixTask task) -> QCoro::Task<void> {
        std::optional<core::TaskStatus> next;
        QString failure;
        try {
            next = co_await toggleTaskStatus(roomId, eventId, std::move(task));
        } catch (const std::exception&) {
            failure = QStringLiteral("Không thể cập nhật trạng thái: ") + widgets::shownError(std::current_exception());
        }
        // The controller may have been destroyed during the wait, so this comes before any use of
        // its members.
        if (!self)
            co_return;
        // Reached after success and failure alike; otherwise one failed send would block the
        // toggle for good.
        self->updating_ = false;
        Q_EMIT self->changed();
        // No status means toggleTaskStatus threw, and failure then holds the text.
        if (!next)
            Q_EMIT self->feedback(failure, kTaskCardFeedbackMs, QStringLiteral("error"));
        else if (*next == core::TaskStatus::pending)
            Q_EMIT self->feedback(QStringLiteral("Đã mở lại nhiệm vụ."), kStatusFeedbackMs, QStringLiteral("info"));
        else
            Q_EMIT self->feedback(QStringLiteral("Đã đánh dấu hoàn thành nhiệm vụ!"), kStatusFeedbackMs,
                                  QStringLiteral("success"));
    }(this, roomId_, eventId_, task_);
}

// True means the send was started, not that it succeeded; the outcome follows through feedback.
bool TaskCardController::saveNote(const QString& text)
{
    const QString note = text.trimmed();
    if (note.isEmpty())
        return false;
    [](QPointer<TaskCardController> self, QString roomId, QString eventId, core::MatrixTask task,
       QString note) -> QCoro::Task<void> {
        auto saving = addTaskNote(roomId, eventId, std::move(task), note);
        const TaskActionOutcome outcome = co_await std::move(saving);
        if (self)
            Q_EMIT self->feedback(outcome.text, kTaskCardFeedbackMs, outcome.tone);
    }(this, roomId_, eventId_, task_, note);
    return true;
}

void TaskCardController::remind()
{
    [](QPointer<TaskCardController> self, QString roomId, core::MatrixTask task) -> QCoro::Task<void> {
        auto reminding = remindTaskAssignee(roomId, std::move(task));
        // Awaited without a try because remindTaskAssignee reports its failures as an outcome.
        const TaskActionOutcome outcome = co_await std::move(reminding);
        if (self)
            Q_EMIT self->feedback(outcome.text, kTaskCardFeedbackMs, outcome.tone);
    }(this, roomId_, task_);
}

} // namespace tessaly::features::chat
