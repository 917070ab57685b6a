/*
 * Checks the rules behind task reminders: the notification id, the time to fire, who is reminded,
 * the body text, the identity and the tap payload. The rules take their input as arguments,
 * including the current time, so the tests need neither a clock nor a service. Most of them run a
 * table of cases through a single function.
 */
#include "core/notifications/task_reminder_rules.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

namespace rules = task_reminder_rules;

const QDateTime kNow(QDate(2024, 5, 6), QTime(9, 0));

// Negative minutes give a task that is already overdue.
MatrixTask dueIn(qint64 minutes, int leadMinutes)
{
    MatrixTask task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Báo cáo");
    task.dueDate = kNow.addSecs(minutes * 60);
    task.reminderMinutesBefore = leadMinutes;
    return task;
}

TEST(TaskReminderRulesTest, NotificationIdsAreAThirtyOneBitFnvVariantInTheReservedRange)
{
    // Pins the hash itself: a change to the algorithm would give the same reminder another id.
    EXPECT_EQ(rules::notificationIdFor(QStringLiteral("task:abc")), 920502278);
    for (const QString& text : {QString(), QStringLiteral("msg:r1"), QStringLiteral("task:Nhắc việc ⏰")}) {
        const int id = rules::notificationIdFor(text);
        // The mask keeps bits 28 to 30, which must read 3 for every text, even an empty one. Ids
        // therefore start at 0x30000000, and the lower 28 bits are left to tell texts apart.
        EXPECT_EQ(id & 0x70000000, 0x30000000) << text.toStdString();
    }
    EXPECT_NE(rules::notificationIdFor(QStringLiteral("task:abc")), rules::notificationIdFor(QStringLiteral("task:abd")));
}

TEST(TaskReminderRulesTest, FireTimeFollowsDueDateLeadTimeAndStatus)
{
    struct Case {
        const char* name;
        MatrixTask task;
        std::optional<QDateTime> fireAt;
    };
    MatrixTask completed = dueIn(60, 15);
    completed.status = TaskStatus::completed;
    MatrixTask cancelled = dueIn(60, 15);
    cancelled.status = TaskStatus::cancelled;
    MatrixTask undated = dueIn(60, 15);
    undated.dueDate.reset();
    MatrixTask inProgress = dueIn(60, 15);
    inProgress.status = TaskStatus::inProgress;
    // Due in 60 minutes with a lead of 15 fires in 45. Due in 10 with the same lead should have
    // fired 5 minutes ago, so it fires 2 seconds from now. A zero or negative lead means the due
    // time itself. A task due at this very moment gets no reminder.
    const Case cases[] = {
        {"lead time ahead", dueIn(60, 15), kNow.addSecs(45 * 60)},
        {"lead time begun", dueIn(10, 15), kNow.addSecs(2)},
        {"no lead time", dueIn(10, 0), kNow.addSecs(10 * 60)},
        {"negative lead time", dueIn(10, -5), kNow.addSecs(10 * 60)},
        {"in progress", inProgress, kNow.addSecs(45 * 60)},
        {"overdue", dueIn(-1, 15), std::nullopt},
        {"due now", dueIn(0, 0), std::nullopt},
        {"completed", completed, std::nullopt},
        {"cancelled", cancelled, std::nullopt},
        {"no due date", undated, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::computeFireTime(c.task, kNow), c.fireAt) << c.name;
}

TEST(TaskReminderRulesTest, WhoIsReminded)
{
    struct Case {
        const char* assigneeName;
        const char* displayName;
        const char* userId;
        bool reminded;
    };
    // A group name, or a name with nothing left after blanks and "@" are removed, reminds
    // everyone. "Tôi" means the creator, whatever the display name. Other names match the user id,
    // its local part or the display name, ignoring case, and either name may contain the other. An
    // empty display name must not count as contained in "Minh". The last case matches by
    // assigneeId alone.
    const Case cases[] = {
        {"@Mọi người", "", "@lan:hs", true},
        {"Cả nhóm", "", "@lan:hs", true},
        {"  ", "", "@lan:hs", true},
        {"@@", "", "@lan:hs", true},
        {"Tôi", "Lan", "@lan:hs", false},
        {"Tôi", "", "@creator:hs", true},
        {"@KeToan", "", "@ketoan:hs", true},
        {"@KeToan", "", "@lan:hs", false},
        {"@lan:hs", "", "@lan:hs", true},
        {"Lan Anh", "lan anh", "@x:hs", true},
        {"Lan", "Nguyễn Lan", "@x:hs", true},
        {"Nguyễn Lan Anh", "Lan", "@x:hs", true},
        {"Minh", "Lan", "@x:hs", false},
        {"Minh", "", "@x:hs", false},
        {"Minh", "", "@assignee:hs", true},
    };
    for (const Case& c : cases) {
        MatrixTask task;
        task.creatorId = QStringLiteral("@creator:hs");
        task.assigneeId = QStringLiteral("@assignee:hs");
        task.assigneeName = QString::fromUtf8(c.assigneeName);
        EXPECT_EQ(rules::shouldRemindUser(QString::fromUtf8(c.displayName), QString::fromUtf8(c.userId), task),
                  c.reminded)
            << c.assigneeName << " / " << c.displayName << " / " << c.userId;
    }
}

TEST(TaskReminderRulesTest, BodyNamesDueDateAndAssignee)
{
    MatrixTask task;
    // A task without due date and assignee still gets a full sentence, with a fallback text for
    // each.
    EXPECT_EQ(rules::formatTaskReminderBody(task), QStringLiteral("Hạn: Không có thời hạn • Thực hiện: Cả nhóm"));
    task.dueDate = QDateTime(QDate(2024, 12, 3), QTime(7, 5));
    task.assigneeName = QStringLiteral("  Lan ");
    EXPECT_EQ(rules::formatTaskReminderBody(task), QStringLiteral("Hạn: 07:05 03/12/2024 • Thực hiện: Lan"));
}

TEST(TaskReminderRulesTest, IdentityChangesWithDueDateAndLeadTimeAndKeyFallsBackToEventId)
{
    MatrixTask task = dueIn(60, 15);
    const QString first = rules::reminderIdentity(task);
    // The identity holds id, due time in milliseconds and lead time, so moving the due date or the
    // lead makes it a different reminder.
    EXPECT_EQ(first, QStringLiteral("task:t1@%1#15").arg(task.dueDate->toMSecsSinceEpoch()));
    task.reminderMinutesBefore = 30;
    EXPECT_NE(rules::reminderIdentity(task), first);
    task.id.clear();
    task.eventId = QStringLiteral("$ev");
    task.dueDate.reset();
    // With no task id the event id takes its place, and a missing due date is written as 0.
    EXPECT_EQ(rules::reminderIdentity(task), QStringLiteral("task:$ev@0#30"));
}

TEST(TaskReminderRulesTest, PlaceholdersInATaskIdStayInItsIdentity)
{
    MatrixTask task = dueIn(60, 15);
    const QString due = QString::number(task.dueDate->toMSecsSinceEpoch());
    // If the values were filled in by chained arg calls, an id such as "%2" would itself be
    // replaced by the due time.
    const char* const ids[] = {"t1", "%1", "%2", "%3", "a%1b", "%1%2%3", "%3%2%1"};
    QSet<QString> identities;
    for (const char* id : ids) {
        task.id = QString::fromLatin1(id);
        const QString identity = rules::reminderIdentity(task);
        // The expected text is joined with +, so the ids' percent signs are not substituted here
        // either.
        EXPECT_EQ(identity, QStringLiteral("task:") + task.id + u'@' + due + QStringLiteral("#15")) << id;
        identities.insert(identity);
    }
    EXPECT_EQ(identities.size(), qsizetype(std::size(ids)));
}

TEST(TaskReminderRulesTest, PayloadOmitsAnEmptyEventId)
{
    EXPECT_EQ(rules::notificationPayload(QStringLiteral("!r:hs"), QStringLiteral("$e")),
              QStringLiteral(R"({"room_id":"!r:hs","event_id":"$e"})"));
    // The key is left out altogether; an empty "event_id" would be a different payload.
    EXPECT_EQ(rules::notificationPayload(QStringLiteral("!r:hs"), QString()), QStringLiteral(R"({"room_id":"!r:hs"})"));
}

} // namespace
} // namespace tessaly::core
