/*
 * Answers whether a task is late or due today and words its deadline in Vietnamese, all against a
 * now the caller can pass in. The wording takes the first case that fits: completed, no deadline,
 * overdue, due today, then the days left, so the order of its tests decides the text.
 */
#include "core/veska/matrix_task.h"

// What the task cards and reminder pings show of a task's deadline.
namespace tessaly::core {

bool MatrixTask::isOverdue(const QDateTime& now) const
{
    if (!dueDate || status == TaskStatus::completed || status == TaskStatus::cancelled)
        return false;
    // Strictly later: at the exact deadline the task is not yet overdue.
    return now > *dueDate;
}

bool MatrixTask::isDueToday(const QDateTime& now) const
{
    return dueDate && dueDate->toLocalTime().date() == now.toLocalTime().date();
}

QString MatrixTask::deadlineFormatted(const QDateTime& now) const
{
    if (status == TaskStatus::completed) {
        if (!completedAt)
            return QStringLiteral("Đã hoàn thành");
        return QStringLiteral("Đã xong lúc ") + completedAt->toLocalTime().toString(QStringLiteral("HH:mm dd/MM"));
    }
    if (!dueDate)
        return QStringLiteral("Không có thời hạn");
    const QDateTime due = dueDate->toLocalTime();
    const qint64 aheadMs = now.msecsTo(due);
    constexpr qint64 hourMs = 3600 * 1000;
    constexpr qint64 dayMs = 24 * hourMs;
    if (aheadMs < 0) {
        // Whole units, rounded down: 30 hours late reads as 1 day, 90 minutes as 1 hour, and under
        // an hour falls through to the last text.
        if (const qint64 days = -aheadMs / dayMs; days > 0)
            return QStringLiteral("Quá hạn ") + QString::number(days) + QStringLiteral(" ngày");
        if (const qint64 hours = -aheadMs / hourMs; hours > 0)
            return QStringLiteral("Quá hạn ") + QString::number(hours) + QStringLiteral(" giờ");
        return QStringLiteral("Vừa quá hạn");
    }
    // A deadline that passed earlier today has already returned as overdue, so this one is now or
    // still to come.
    if (isDueToday(now))
        return QStringLiteral("Hôm nay lúc ") + due.toString(QStringLiteral("HH:mm"));
    // Elapsed 24-hour periods, not calendar days.
    const qint64 days = aheadMs / dayMs;
    if (days == 1)
        return QStringLiteral("Ngày mai lúc ") + due.toString(QStringLiteral("HH:mm"));
    if (days > 6)
        return due.toString(QStringLiteral("HH:mm dd/MM/yyyy"));
    return QString::number(days) + QStringLiteral(" ngày nữa (") + due.toString(QStringLiteral("HH:mm dd/MM"))
           + QStringLiteral(")");
}

} // namespace tessaly::core
