#pragma once

#include "core/veska/matrix_task.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core::task_reminder_rules {

// The task's id, or its event id when the id is empty.
QString reminderKey(const MatrixTask& task);
// Changes with the due date and lead time, so a moved task may fire again.
QString reminderIdentity(const MatrixTask& task);
// A 31-bit FNV-1a variant over UTF-16 code units, in 0x30000000..0x3FFFFFFF.
int notificationIdFor(const QString& text);

// None once the due date has passed; see isOpenWithDueDate for those.
std::optional<QDateTime> computeFireTime(const MatrixTask& task, const QDateTime& now);
// Neither completed nor cancelled, and with a due date.
bool isOpenWithDueDate(const MatrixTask& task);
bool shouldRemindUser(const std::optional<QString>& displayName, const std::optional<QString>& userId,
                      const MatrixTask& task);
QString formatTaskReminderBody(const MatrixTask& task);
// JSON text with "room_id" and, when known, "event_id".
QString notificationPayload(const QString& roomId, const QString& eventId);

} // namespace tessaly::core::task_reminder_rules
