#pragma once

#include "core/veska/matrix_task.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// What the task dialog holds before it sends.
struct TaskDraft {
    QString title;
    QString description;
    QString assignee;
    std::optional<QDateTime> dueDate;
    core::TaskPriority priority = core::TaskPriority::medium;
    int reminderMinutes = 15;
};

// The title the dialog starts with: the trimmed message when it has at most
// 60 characters, else nothing.
QString initialTaskTitle(const QString& initialText);

// The quick due-date chips, in their order.
enum class QuickDue { todayAt17, tomorrowAt9, tomorrowAt17, nextMonday };
// The chip's day, counted in whole days of 24 hours from now, at its hour.
QDateTime quickDueDate(QuickDue chip, const QDateTime& now);
// Days from today to the next Monday strictly after it: 7 on a Monday, 1 on a Sunday.
int daysToNextMonday(const QDate& today);

// The due-date pickers: the days they allow, the day they open on and the time.
struct TaskDuePicker {
    QDate firstDay;
    QDate lastDay;
    QDate initialDay;
    int hour = 17;
    int minute = 0;
};
TaskDuePicker taskDuePicker(const std::optional<QDateTime>& dueDate, const QDateTime& now);

// The pending task the dialog sends; the room service fills in its event and room.
core::MatrixTask buildTask(const TaskDraft& draft, const QString& creatorId, const QString& creatorName,
                           const QDateTime& now);

// "HH:mm - dd/MM/yyyy".
QString taskDueText(const QDateTime& at);

} // namespace tessaly::features::chat
