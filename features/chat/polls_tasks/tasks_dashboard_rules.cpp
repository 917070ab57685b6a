/*
 * Decides which tasks the dashboard shows, using plain functions without state of their own. The
 * tab, search and status tests are independent, and dashboardTasks() copies a task only when it
 * passes all three. The current user and time come in as arguments, so equal input gives equal
 * results.
 */
#include "features/chat/polls_tasks/tasks_dashboard_rules.h"

namespace tessaly::features::chat {
namespace {

const QString kWholeGroup = QStringLiteral("Cả nhóm");

// Matches by id or by the word "tôi" anywhere in the name, in any case: "Chính Tôi" matches, "toi"
// without the diacritic does not.
bool namesMe(const core::MatrixTask& task, const QString& userId)
{
    return (task.assigneeId && *task.assigneeId == userId) ||
           task.assigneeName.value_or(QString()).toLower().contains(QStringLiteral("tôi"));
}

} // namespace

bool taskInTab(const core::MatrixTask& task, TaskTab tab, const QString& userId)
{
    // Three cases by example: the user's own task for "Lan" is in assignedByMe, another person's
    // task for "Cả nhóm" is in assignedToMe, and another person's task for "Lan" is in no tab,
    // unless its assignee id is the user's.
    const bool createdByMe = task.creatorId == userId;
    switch (tab) {
    case TaskTab::mine:
        return namesMe(task, userId) || (createdByMe && (!task.assigneeName || *task.assigneeName == kWholeGroup));
    case TaskTab::assignedToMe:
        return !createdByMe && (namesMe(task, userId) || task.assigneeName == kWholeGroup);
    case TaskTab::assignedByMe:
        // Compares the exact name "Tôi", which keeps tasks the user made for himself out of this
        // tab.
        return createdByMe && task.assigneeName && *task.assigneeName != QStringLiteral("Tôi");
    }
    return false;
}

bool taskPassesStatus(const core::MatrixTask& task, const QString& statusFilter, const QDateTime& now)
{
    if (statusFilter == QLatin1String("pending"))
        return task.status != core::TaskStatus::completed;
    if (statusFilter == QLatin1String("overdue"))
        return task.isOverdue(now);
    if (statusFilter == QLatin1String("completed"))
        return task.status == core::TaskStatus::completed;
    // "all" and any unknown key let every task through.
    return true;
}

bool taskMatchesSearch(const core::MatrixTask& task, const QString& query)
{
    if (query.isEmpty())
        return true;
    const QString wanted = query.toLower();
    return task.title.toLower().contains(wanted) || task.description.value_or(QString()).toLower().contains(wanted) ||
           task.assigneeName.value_or(QString()).toLower().contains(wanted);
}

std::vector<core::MatrixTask> dashboardTasks(const std::vector<core::MatrixTask>& tasks, TaskTab tab,
                                             const QString& userId, const QString& query,
                                             const QString& statusFilter, const QDateTime& now)
{
    std::vector<core::MatrixTask> shown;
    for (const core::MatrixTask& task : tasks)
        if (taskInTab(task, tab, userId) && taskMatchesSearch(task, query) &&
            taskPassesStatus(task, statusFilter, now))
            shown.push_back(task);
    return shown;
}

} // namespace tessaly::features::chat
