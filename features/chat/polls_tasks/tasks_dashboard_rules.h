#pragma once

#include "core/veska/matrix_task.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tessaly::features::chat {

// The dashboard's tabs, in their order.
enum class TaskTab { mine, assignedToMe, assignedByMe };
// A task may belong to several tabs or to none.
bool taskInTab(const core::MatrixTask& task, TaskTab tab, const QString& userId);

// The status chips' keys: "all", "pending", "overdue", "completed".
bool taskPassesStatus(const core::MatrixTask& task, const QString& statusFilter, const QDateTime& now);
// A case-insensitive substring of the title, description or assignee; diacritics count.
bool taskMatchesSearch(const core::MatrixTask& task, const QString& query);

// The tab's tasks after search and status, in the given order.
std::vector<core::MatrixTask> dashboardTasks(const std::vector<core::MatrixTask>& tasks, TaskTab tab,
                                             const QString& userId, const QString& query,
                                             const QString& statusFilter, const QDateTime& now);

} // namespace tessaly::features::chat
