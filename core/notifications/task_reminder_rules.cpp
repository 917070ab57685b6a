/*
 * Decides when a task reminder fires, whom it concerns, and which texts and numbers identify it.
 * The functions keep no state and take the current time as an argument, so the same input gives
 * the same answer. The reminder service combines them: fire time and audience decide whether to
 * arm, the identity tells a changed reminder from a repeated one, and the number ties together
 * scheduling, showing and cancelling one card.
 */
#include "core/notifications/task_reminder_rules.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace tessaly::core::task_reminder_rules {

QString reminderKey(const MatrixTask& task)
{
    return task.id.isEmpty() ? task.eventId : task.id;
}

QString reminderIdentity(const MatrixTask& task)
{
    const qint64 dueMs = task.dueDate ? task.dueDate->toMSecsSinceEpoch() : 0;
    return QStringLiteral("task:") + reminderKey(task) + u'@' + QString::number(dueMs) + u'#'
        + QString::number(task.reminderMinutesBefore);
}

int notificationIdFor(const QString& text)
{
    quint32 hash = 0x811C9DC5u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash = (hash * 0x01000193u) & 0x7FFFFFFFu;
    }
    // Keeps the low 28 bits and sets the top digit to 3, so the id is positive and never zero.
    // Empty text gives 0x311C9DC5. Different texts can still share an id.
    return static_cast<int>((hash & 0x0FFFFFFFu) | 0x30000000u);
}

bool isOpenWithDueDate(const MatrixTask& task)
{
    return task.status != TaskStatus::completed && task.status != TaskStatus::cancelled && task.dueDate;
}

std::optional<QDateTime> computeFireTime(const MatrixTask& task, const QDateTime& now)
{
    if (!isOpenWithDueDate(task) || *task.dueDate <= now)
        return std::nullopt;
    // A negative lead time counts as none. For a task due at 10:00 with 30 minutes' lead, asking
    // at 09:00 gives 09:30, and asking at 09:45 gives 09:45:02.
    const int minutes = std::max(0, task.reminderMinutesBefore);
    const QDateTime fireAt = task.dueDate->addSecs(-60LL * minutes);
    if (fireAt > now)
        return fireAt;
    // The lead time has already begun: remind right away.
    return minutes > 0 ? now.addSecs(2) : *task.dueDate;
}

namespace {

QString localpartOf(const QString& userId)
{
    if (!userId.startsWith(u'@'))
        return userId.toLower();
    const qsizetype colon = userId.indexOf(u':');
    // For "@An:host" the colon is at 3, so two characters are taken and the result is "an".
    // Without a colon, the length -1 takes the rest.
    return userId.mid(1, colon < 0 ? -1 : colon - 1).toLower();
}

QString withoutLeadingAts(QString name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == u'@')
        ++start;
    return name.mid(start);
}

} // namespace

bool shouldRemindUser(const std::optional<QString>& displayName, const std::optional<QString>& userId,
                      const MatrixTask& task)
{
    static const QStringList everyone{QStringLiteral("cả nhóm"), QStringLiteral("ca nhom"), QStringLiteral("mọi người"),
                                      QStringLiteral("moi nguoi"), QStringLiteral("tất cả"), QStringLiteral("tat ca"),
                                      QStringLiteral("all"),       QStringLiteral("room"),    QStringLiteral("everyone")};
    static const QStringList self{QStringLiteral("tôi"), QStringLiteral("toi"), QStringLiteral("me")};
    const QString user = userId.value_or(QString()).trimmed();
    // Ids are compared before names, so the creator is reminded even when the task names someone
    // else.
    if (!user.isEmpty() && (user == task.creatorId || user == task.assigneeId))
        return true;
    const QString trimmedName = task.assigneeName.value_or(QString()).trimmed();
    if (trimmedName.isEmpty())
        return true;
    const QString name = withoutLeadingAts(trimmedName.toLower());
    if (name.isEmpty() || everyone.contains(name))
        return true;
    // Such a word means whoever wrote it, and a matching creator id has already returned true
    // above.
    if (self.contains(name))
        return false;
    if (!user.isEmpty()) {
        const QString localpart = localpartOf(user);
        // Containing the localpart is enough: "minh" matches the assignee "minh anh".
        if (name == user.toLower() || (!localpart.isEmpty() && name.contains(localpart)))
            return true;
    }
    const QString display = displayName.value_or(QString()).trimmed().toLower();
    if (display.isEmpty())
        return false;
    return name == display || display.contains(name) || name.contains(display);
}

QString formatTaskReminderBody(const MatrixTask& task)
{
    const QString due = task.dueDate ? task.dueDate->toString(QStringLiteral("HH:mm dd/MM/yyyy"))
                                     : QStringLiteral("Không có thời hạn");
    const QString assignee = task.assigneeName.value_or(QString()).trimmed();
    return QStringLiteral("Hạn: ") + due + QStringLiteral(" • Thực hiện: ")
        + (assignee.isEmpty() ? QStringLiteral("Cả nhóm") : assignee);
}

QString notificationPayload(const QString& roomId, const QString& eventId)
{
    nlohmann::ordered_json payload{{"room_id", roomId.toStdString()}};
    if (!eventId.isEmpty())
        payload["event_id"] = eventId.toStdString();
    return QString::fromStdString(payload.dump());
}

} // namespace tessaly::core::task_reminder_rules
