/*
 * Holds a copy of the tasks from all rooms and derives the tab counts and the visible rows from it
 * whenever they are read. A refresh replaces that copy and emits changed(), which makes the bound
 * properties read again. The card actions look a task up by its row key, run as detached
 * coroutines and report through feedback(). Since the controller may be destroyed while such an
 * action is waiting, they reach it only through a guarded pointer.
 */
#include "features/chat/polls_tasks/tasks_dashboard_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/polls_tasks/room_action.h"
#include "features/chat/polls_tasks/task_actions.h"
#include "features/chat/polls_tasks/tasks_dashboard_rules.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::features::chat {
namespace {

constexpr int kDashboardFeedbackMs = 4000;

// Joins room, task id and event id so that equal task ids in different rooms still give different
// rows: room "!r", id "task_5" and event "$e" make "!r|task_5|$e". Both rows() and taskOf() must
// use this same form, or the actions would no longer find their task.
QString keyOf(const core::MatrixTask& task)
{
    return task.roomId.value_or(QString()) + u'|' + task.id + u'|' + task.eventId;
}

} // namespace

TasksDashboardController::TasksDashboardController(QObject* parent)
    : TasksDashboardController(*platform::viewProviders(), parent)
{
}

TasksDashboardController::TasksDashboardController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent)
    , providers_(providers)
    , userSubscription_(providers.listen(core::currentUserIdProvider, [this](auto&) { refresh(); }))
{
    // The listener above reacts to account changes; this call does the first load, once all
    // members exist.
    refresh();
}

QString TasksDashboardController::userId() const
{
    return providers_.read(core::currentUserIdProvider).value().value_or(QString());
}

void TasksDashboardController::refresh()
{
    // Without a running room service the list is emptied, so no tasks of an earlier session stay
    // on show.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    tasks_ = rooms ? rooms->getAllTasksAcrossRooms() : std::vector<core::MatrixTask>{};
    Q_EMIT changed();
}

void TasksDashboardController::setCurrentTab(int tab)
{
    // The range check matters because rows() casts this number straight to TaskTab. Switching tabs
    // filters the copy already held, so it signals a change without reading the service again.
    if (tab == currentTab_ || tab < 0 || tab > 2)
        return;
    currentTab_ = tab;
    Q_EMIT changed();
}

QStringList TasksDashboardController::tabLabels() const
{
    const QString user = userId();
    // Counts run over the full list for each tab on its own, so one task can add to two labels:
    // one the user created for "Cả nhóm" counts under both "Việc của tôi" and "Tôi giao".
    const auto count = [&](TaskTab tab) {
        return QString::number(std::count_if(tasks_.cbegin(), tasks_.cend(),
                                             [&](const core::MatrixTask& task) { return taskInTab(task, tab, user); }));
    };
    return {QStringLiteral("Việc của tôi (") + count(TaskTab::mine) + u')',
            QStringLiteral("Được giao (") + count(TaskTab::assignedToMe) + u')',
            QStringLiteral("Tôi giao (") + count(TaskTab::assignedByMe) + u')'};
}

void TasksDashboardController::setSearchQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Compared after trimming, so typing a space after "abc" neither reloads the tasks nor signals
    // a change.
    if (trimmed == searchQuery_)
        return;
    searchQuery_ = trimmed;
    refresh();
}

void TasksDashboardController::setStatusFilter(const QString& key)
{
    if (key == statusFilter_)
        return;
    statusFilter_ = key;
    refresh();
}

QVariantList TasksDashboardController::rows() const
{
    // One time value serves the filter and every row, so a task can't pass as overdue in the
    // filter and then be shown as not yet due.
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList rows;
    for (const core::MatrixTask& task :
         dashboardTasks(tasks_, TaskTab(currentTab_), userId(), searchQuery_, statusFilter_, now)) {
        const bool completed = task.status == core::TaskStatus::completed;
        rows.append(QVariantMap{{QStringLiteral("key"), keyOf(task)},
                                {QStringLiteral("title"), task.title},
                                {QStringLiteral("description"), task.description.value_or(QString()).trimmed()},
                                {QStringLiteral("priorityLabel"), taskPriorityLabel(task.priority)},
                                {QStringLiteral("priorityColor"), taskPriorityColor(task.priority)},
                                {QStringLiteral("completed"), completed},
                                {QStringLiteral("overdue"), task.isOverdue(now)},
                                {QStringLiteral("deadlineText"), task.deadlineFormatted(now)},
                                {QStringLiteral("assigneeName"), task.assigneeName.value_or(QString())},
                                {QStringLiteral("noteCount"), int(task.notes.size())},
                                {QStringLiteral("roomId"), task.roomId.value_or(QString())},
                                {QStringLiteral("tone"), taskTone(task, now)}});
    }
    return rows;
}

std::optional<core::MatrixTask> TasksDashboardController::taskOf(const QString& key) const
{
    // A task without a room is never returned, even if its key matches. The actions rely on this
    // when they dereference roomId without a check.
    for (const core::MatrixTask& task : tasks_)
        if (keyOf(task) == key && task.roomId && !task.roomId->isEmpty())
            return task;
    return std::nullopt;
}

void TasksDashboardController::toggleStatus(const QString& key)
{
    std::optional<core::MatrixTask> task = taskOf(key);
    if (!task)
        return;
    // The lambda captures nothing and takes all it needs as parameters, because those are kept in
    // the coroutine frame while the closure itself is gone after this statement. The QPointer
    // turns null if the controller is deleted during the wait.
    [](QPointer<TasksDashboardController> self, core::MatrixTask task) -> QCoro::Task<void> {
        try {
            // Copied out before the task is moved: the order in which arguments are evaluated is
            // not fixed, so reading the fields in the same call could hit a moved-from task.
            const QString roomId = *task.roomId;
            const QString eventId = task.eventId;
            co_await toggleTaskStatus(roomId, eventId, std::move(task));
        } catch (const std::exception&) {
            if (self)
                Q_EMIT self->feedback(QStringLiteral("Lỗi cập nhật: ") + widgets::shownError(std::current_exception()),
                                      kDashboardFeedbackMs, QStringLiteral("error"));
        }
        // Runs after success and failure alike, so the row again shows what the room service
        // holds.
        if (self)
            self->refresh();
    }(this, std::move(*task));
}

bool TasksDashboardController::saveNote(const QString& key, const QString& text)
{
    // The blank check comes before the lookup, so a blank note gives false even when the task is
    // gone.
    const QString note = text.trimmed();
    if (note.isEmpty())
        return false;
    std::optional<core::MatrixTask> task = taskOf(key);
    // A task that has left the list gives true although nothing is sent; the result tells whether
    // the text was accepted, not whether it was delivered.
    if (!task)
        return true;
    [](QPointer<TasksDashboardController> self, core::MatrixTask task, QString note) -> QCoro::Task<void> {
        const QString roomId = *task.roomId;
        const QString eventId = task.eventId;
        auto saving = addTaskNote(roomId, eventId, std::move(task), note);
        const TaskActionOutcome outcome = co_await std::move(saving);
        if (!self)
            co_return;
        // The list is read again only when the note went out, while the outcome text is shown in
        // both cases.
        if (outcome.sent)
            self->refresh();
        Q_EMIT self->feedback(outcome.text, kDashboardFeedbackMs, outcome.tone);
    }(this, std::move(*task), note);
    return true;
}

void TasksDashboardController::remind(const QString& key)
{
    std::optional<core::MatrixTask> task = taskOf(key);
    if (!task)
        return;
    // Only reports the outcome; unlike the other two actions, it does not read the tasks again.
    [](QPointer<TasksDashboardController> self, core::MatrixTask task) -> QCoro::Task<void> {
        const QString roomId = *task.roomId;
        auto reminding = remindTaskAssignee(roomId, std::move(task));
        const TaskActionOutcome outcome = co_await std::move(reminding);
        if (self)
            Q_EMIT self->feedback(outcome.text, kDashboardFeedbackMs, outcome.tone);
    }(this, std::move(*task));
}

} // namespace tessaly::features::chat
