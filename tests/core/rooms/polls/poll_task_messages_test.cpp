/*
 * Checks that polls and tasks survive being written into a message body and parsed back, and that
 * a deadline is worded correctly. A body starts with readable text and ends in JSON behind a
 * marker, and the parser also gets the event's id, sender, sender name and time. The two types
 * treat those differently: a poll takes its creator from the sender, a task keeps the one in its
 * JSON.
 */
#include "core/rooms/polls/poll_task_messages.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// A fixed moment, passed to taskDeadlineText as the current time, so the expected texts do not
// depend on the clock.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0));

TEST(PollTaskMessagesTest, APollBodyReadsBackWithTheCarryingEventsIdSenderAndTime)
{
    MatrixPoll poll;
    poll.id = QStringLiteral("poll-1");
    poll.question = QStringLiteral("Ăn trưa ở đâu?");
    poll.options = {PollOption{QStringLiteral("opt_1"), QStringLiteral("Phở"), {QStringLiteral("@an:x")}, {}},
                    PollOption{QStringLiteral("opt_2"), QStringLiteral("Bún chả"), {}, {}}};
    poll.maxSelections = 2;
    poll.isAnonymous = true;
    // Differs on purpose from the sender "@bo:x" given to the parser. The sender must win, so a
    // body cannot name somebody else as creator.
    poll.creatorId = QStringLiteral("@claimed:x");
    poll.createdAt = kNow;

    const QString body = pollMessageBody(poll);
    // Pins the marker and the order of the first JSON keys, not just their content.
    EXPECT_TRUE(body.startsWith(QStringLiteral("📊 [POLL_DATA]: {\"type\":\"poll\",\"poll\":{\"id\":\"poll-1\"")));
    // One minute after createdAt, so the check below can tell the event's time from the time in
    // the body.
    const QDateTime sent = kNow.addSecs(60);
    const auto read = MatrixPoll::parseFromMessageBody(body, QStringLiteral("$p"), QStringLiteral("@bo:x"),
                                                       QStringLiteral("Bơ"), sent);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, poll.id);
    EXPECT_EQ(read->eventId, QStringLiteral("$p"));
    EXPECT_EQ(read->creatorId, QStringLiteral("@bo:x"));
    EXPECT_EQ(read->createdAt, sent);
    EXPECT_EQ(read->question, poll.question);
    ASSERT_EQ(read->options.size(), 2);
    EXPECT_EQ(read->options[0].voterIds, QStringList{QStringLiteral("@an:x")});
    EXPECT_EQ(read->options[1].text, QStringLiteral("Bún chả"));
    EXPECT_EQ(read->maxSelections, 2);
    EXPECT_TRUE(read->isAnonymous);
    EXPECT_FALSE(read->endsAt);
}

TEST(PollTaskMessagesTest, ATaskBodyShowsItsDeadlineAndAssigneeAndReadsBack)
{
    MatrixTask task;
    task.id = QStringLiteral("task_1");
    task.title = QStringLiteral("Viết báo cáo");
    task.status = TaskStatus::inProgress;
    task.priority = TaskPriority::high;
    task.creatorId = QStringLiteral("@an:x");
    task.creatorName = QStringLiteral("An");
    task.createdAt = kNow;
    task.reminderMinutesBefore = 30;
    // Written before a due date or assignee is set, to get the fallback texts: no deadline, and
    // the whole group as assignee.
    const QString open = taskMessageBody(task);
    EXPECT_TRUE(open.startsWith(QStringLiteral("📋 [NHIỆM VỤ]: Viết báo cáo\n⏰ Hạn chót: Không có hạn chót\n"
                                               "👤 Người thực hiện: Cả nhóm\n[TASK_DATA]: {\"type\":\"task\"")));

    task.dueDate = kNow.addDays(1);
    task.assigneeId = QStringLiteral("@lan:x");
    task.assigneeName = QStringLiteral("Lan");
    const QString body = taskMessageBody(task);
    // The deadline is shown with the time first: 08:00 on 10 March plus one day gives 08:00
    // 11/03/2026.
    EXPECT_TRUE(body.contains(QStringLiteral("\n⏰ Hạn chót: 08:00 11/03/2026\n👤 Người thực hiện: Lan\n")));
    const auto read = MatrixTask::parseFromMessageBody(body, QStringLiteral("$t"), QStringLiteral("@bo:x"),
                                                       QStringLiteral("Bơ"), kNow);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, task.id);
    EXPECT_EQ(read->eventId, QStringLiteral("$t"));
    // A task keeps the creator its JSON names.
    EXPECT_EQ(read->creatorId, QStringLiteral("@an:x"));
    EXPECT_EQ(read->dueDate, task.dueDate);
    EXPECT_EQ(read->status, TaskStatus::inProgress);
    EXPECT_EQ(read->priority, TaskPriority::high);
    EXPECT_EQ(read->assigneeId, QStringLiteral("@lan:x"));
    EXPECT_EQ(read->reminderMinutesBefore, 30);
    // The parser is given no room id, so the field stays empty.
    EXPECT_FALSE(read->roomId);
}

// Covers overdue, near, distant, missing and completed deadlines, all measured from kNow at 08:00.
TEST(PollTaskMessagesTest, TheDeadlineTextCountsWholePeriodsFromNow)
{
    struct Case {
        std::optional<QDateTime> due;
        TaskStatus status;
        QString text;
    };
    // Parts of a period are dropped: 53 hours late is 2 days, and 30 minutes late is less than one
    // hour and gets its own text. Ahead of now, 30 hours is one whole day and reads as tomorrow,
    // while 20 hours passes midnight but makes 0 days. Eight days ahead gives the plain date. A
    // completed task ignores its past date, but a cancelled one is still counted as overdue.
    const std::vector<Case> cases = {
        {kNow.addSecs(-30 * 60), TaskStatus::pending, QStringLiteral("Vừa quá hạn")},
        {kNow.addSecs(-3 * 3600), TaskStatus::pending, QStringLiteral("Quá hạn 3 giờ")},
        {kNow.addSecs(-(2 * 24 + 5) * 3600), TaskStatus::cancelled, QStringLiteral("Quá hạn 2 ngày")},
        {kNow.addSecs(2 * 3600), TaskStatus::pending, QStringLiteral("Hôm nay lúc 10:00")},
        {kNow.addSecs(30 * 3600), TaskStatus::pending, QStringLiteral("Ngày mai lúc 14:00")},
        {kNow.addSecs((3 * 24 + 4) * 3600), TaskStatus::inProgress, QStringLiteral("3 ngày nữa (12:00 13/03)")},
        {kNow.addSecs(20 * 3600), TaskStatus::pending, QStringLiteral("0 ngày nữa (04:00 11/03)")},
        {kNow.addDays(8), TaskStatus::pending, QStringLiteral("08:00 18/03/2026")},
        {std::nullopt, TaskStatus::pending, QStringLiteral("Không có thời hạn")},
        {kNow.addDays(-1), TaskStatus::completed, QStringLiteral("Đã hoàn thành")},
    };
    for (const Case& row : cases) {
        // The wording needs just the due date and the status, so the other fields keep their
        // defaults.
        MatrixTask task;
        task.dueDate = row.due;
        task.status = row.status;
        EXPECT_EQ(taskDeadlineText(task, kNow), row.text) << row.text.toStdString();
    }
}

} // namespace
} // namespace tessaly::core
