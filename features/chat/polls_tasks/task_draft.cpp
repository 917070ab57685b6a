/*
 * Prepares a new task: a first title from given text, due dates from quick choices, the date
 * picker's limits, and finally the task itself. The current time is passed in throughout, so
 * results depend on the arguments alone.
 */
#include "features/chat/polls_tasks/task_draft.h"

namespace tessaly::features::chat {
namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr qsizetype kTitleLimit = 60;

// Blank text becomes no value, so a description or assignee of spaces is stored as absent.
std::optional<QString> filled(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QString initialTaskTitle(const QString& initialText)
{
    const QString trimmed = initialText.trimmed();
    // Longer text is dropped, not cut: 60 characters after trimming are kept, 61 give an empty
    // title.
    return trimmed.size() <= kTitleLimit ? trimmed : QString();
}

int daysToNextMonday(const QDate& today)
{
    // Qt counts Monday as 1 and Sunday as 7. Wednesday gives 8 - 3 = 5 days and Sunday 1; Monday
    // gives 7 % 7 = 0, which the next line makes a full week.
    const int days = (8 - today.dayOfWeek()) % 7;
    return days == 0 ? 7 : days;
}

QDateTime quickDueDate(QuickDue chip, const QDateTime& now)
{
    // The starting values are today at 17:00; each case changes what differs.
    int days = 0;
    int hour = 17;
    switch (chip) {
    case QuickDue::todayAt17:
        break;
    case QuickDue::tomorrowAt9:
        days = 1;
        hour = 9;
        break;
    case QuickDue::tomorrowAt17:
        days = 1;
        break;
    case QuickDue::nextMonday:
        days = daysToNextMonday(now.date());
        hour = 9;
        break;
    }
    return QDateTime(now.addSecs(days * kDaySeconds).date(), QTime(hour, 0));
}

TaskDuePicker taskDuePicker(const std::optional<QDateTime>& dueDate, const QDateTime& now)
{
    // Without a due date the picker opens on tomorrow.
    const QDateTime start = dueDate.value_or(now.addSecs(kDaySeconds));
    // A due date already past opens on today: one from three days ago would lie before firstDay,
    // which is yesterday.
    TaskDuePicker picker{.firstDay = now.addSecs(-kDaySeconds).date(),
                         .lastDay = now.addDays(365).date(),
                         .initialDay = start < now ? now.date() : start.date()};
    // Without a due date, hour and minute keep the picker's own defaults.
    if (dueDate) {
        picker.hour = dueDate->time().hour();
        picker.minute = dueDate->time().minute();
    }
    return picker;
}

core::MatrixTask buildTask(const TaskDraft& draft, const QString& creatorId, const QString& creatorName,
                           const QDateTime& now)
{
    core::MatrixTask task;
    // The id is the creation time in milliseconds, the same moment stored in createdAt.
    task.id = QStringLiteral("task_") + QString::number(now.toMSecsSinceEpoch());
    task.title = draft.title.trimmed();
    task.description = filled(draft.description);
    task.dueDate = draft.dueDate;
    task.priority = draft.priority;
    task.status = core::TaskStatus::pending;
    task.creatorId = creatorId;
    task.creatorName = creatorName.isEmpty() ? QStringLiteral("Tôi") : creatorName;
    task.assigneeName = filled(draft.assignee);
    task.createdAt = now;
    task.reminderMinutesBefore = draft.reminderMinutes;
    return task;
}

QString taskDueText(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm - dd/MM/yyyy"));
}

} // namespace tessaly::features::chat
