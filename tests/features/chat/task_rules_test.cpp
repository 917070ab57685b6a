#include "features/chat/polls_tasks/create_task_controller.h"
#include "features/chat/polls_tasks/task_draft.h"
#include "features/chat/polls_tasks/tasks_dashboard_rules.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MatrixTask;

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(TaskDraftTest, QuickDueDatesCountWholeDaysFromTheClockAcrossWeekAndYearEdges)
{
    struct Case {
        QDateTime now;
        QuickDue chip;
        QDateTime due;
    };
    const Case cases[] = {
        // Monday 4 May 2026: the next Monday is a week later.
        {at(2026, 5, 4, 8), QuickDue::nextMonday, at(2026, 5, 11, 9)},
        // Sunday: the next day.
        {at(2026, 5, 10, 23, 59), QuickDue::nextMonday, at(2026, 5, 11, 9)},
        {at(2026, 5, 6, 12), QuickDue::nextMonday, at(2026, 5, 11, 9)},
        // Thursday 31 December 2026: Monday 4 January of the next year.
        {at(2026, 12, 31, 10), QuickDue::nextMonday, at(2027, 1, 4, 9)},
        {at(2026, 12, 31, 23, 30), QuickDue::tomorrowAt9, at(2027, 1, 1, 9)},
        {at(2026, 12, 31, 0, 0), QuickDue::tomorrowAt17, at(2027, 1, 1, 17)},
        // After 17:00 "today at 17" lies in the past and is taken as it is.
        {at(2026, 5, 4, 18), QuickDue::todayAt17, at(2026, 5, 4, 17)},
        // 29 February of a leap year.
        {at(2028, 2, 28, 9), QuickDue::tomorrowAt9, at(2028, 2, 29, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quickDueDate(c.chip, c.now), c.due) << c.now.toString(Qt::ISODate).toStdString();
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(daysToNextMonday(QDate(2026, 5, 3 + weekday)), weekday == 1 ? 7 : 8 - weekday) << weekday;
}

TEST(TaskDraftTest, TheDialogsClockDrivesItsChipsAndPickers)
{
    CreateTaskController dialog;
    dialog.setClock([] { return at(2026, 12, 27, 15); }); // a Sunday
    dialog.setQuickDue(3);
    EXPECT_EQ(dialog.dueText(), QStringLiteral("09:00 - 28/12/2026"));
    dialog.clearDueDate();
    QVariantMap picker = dialog.duePicker();
    // Without a due date: tomorrow, at 17:00; from yesterday to a year on.
    EXPECT_EQ(picker.value("initialDay").toString(), QStringLiteral("2026-12-28"));
    EXPECT_EQ(picker.value("firstDay").toString(), QStringLiteral("2026-12-26"));
    EXPECT_EQ(picker.value("lastDay").toString(), QStringLiteral("2027-12-27"));
    EXPECT_EQ(picker.value("hour").toInt(), 17);
    // A due date set: the pickers open on it; one already past opens on today.
    dialog.setDueDate(2027, 1, 2, 8, 30);
    picker = dialog.duePicker();
    EXPECT_EQ(picker.value("initialDay").toString(), QStringLiteral("2027-01-02"));
    EXPECT_EQ(picker.value("hour").toInt(), 8);
    EXPECT_EQ(picker.value("minute").toInt(), 30);
    dialog.setDueDate(2026, 12, 1, 8, 30);
    EXPECT_EQ(dialog.duePicker().value("initialDay").toString(), QStringLiteral("2026-12-27"));
}

TEST(TaskDraftTest, TheTitleStartsWithAMessageOfAtMostSixtyCharacters)
{
    const QString sixty(60, u'a');
    EXPECT_EQ(initialTaskTitle(QStringLiteral("  ") + sixty + QStringLiteral("  ")), sixty);
    EXPECT_EQ(initialTaskTitle(sixty + u'b'), QString());
    CreateTaskController dialog;
    dialog.setInitialText(sixty + u'b');
    EXPECT_TRUE(dialog.title().isEmpty());
    EXPECT_TRUE(dialog.showsMessage());
    dialog.setInitialText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.showsMessage());
    EXPECT_EQ(dialog.reminderMinutes(), 15);
    EXPECT_EQ(dialog.priority(), int(core::TaskPriority::medium));
}

TEST(TaskDraftTest, ATaskSendsBlankDescriptionAndAssigneeAsNone)
{
    const QDateTime now = at(2026, 5, 4, 10);
    TaskDraft draft{.title = QStringLiteral("  Nộp báo cáo  "), .description = QStringLiteral("   "),
                    .assignee = QStringLiteral(" "), .reminderMinutes = 60};
    MatrixTask task = buildTask(draft, QStringLiteral("@me:hs"), QString(), now);
    EXPECT_EQ(task.id, QStringLiteral("task_") + QString::number(now.toMSecsSinceEpoch()));
    EXPECT_EQ(task.title, QStringLiteral("Nộp báo cáo"));
    EXPECT_FALSE(task.description);
    EXPECT_FALSE(task.assigneeName);
    EXPECT_FALSE(task.assigneeId);
    EXPECT_EQ(task.creatorName, QStringLiteral("Tôi"));
    EXPECT_EQ(task.reminderMinutesBefore, 60);
    EXPECT_EQ(task.status, core::TaskStatus::pending);
    EXPECT_TRUE(task.eventId.isEmpty());
    draft.assignee = QStringLiteral(" Cả nhóm ");
    EXPECT_EQ(buildTask(draft, QStringLiteral("@me:hs"), QStringLiteral("An"), now).assigneeName, QStringLiteral("Cả nhóm"));
}

MatrixTask taskBy(const char* creator, std::optional<QString> assignee, core::TaskStatus status = core::TaskStatus::pending)
{
    MatrixTask task;
    task.id = QStringLiteral("t");
    task.title = QStringLiteral("Viết báo cáo");
    task.creatorId = QString::fromUtf8(creator);
    task.assigneeName = std::move(assignee);
    task.status = status;
    return task;
}

TEST(TasksDashboardRulesTest, TasksFallIntoTheTabsByCreatorAndAssignee)
{
    const QString me = QStringLiteral("@me:hs");
    struct Case {
        MatrixTask task;
        bool mine;
        bool toMe;
        bool byMe;
    };
    MatrixTask byId = taskBy("@other:hs", QStringLiteral("An"));
    byId.assigneeId = me;
    const Case cases[] = {
        {taskBy("@me:hs", QStringLiteral("Cả nhóm")), true, false, true},
        {taskBy("@me:hs", std::nullopt), true, false, false},
        {taskBy("@me:hs", QStringLiteral("Tôi")), true, false, false},
        {taskBy("@me:hs", QStringLiteral("tÔi và An")), true, false, true},
        {taskBy("@other:hs", QStringLiteral("Cả nhóm")), false, true, false},
        {taskBy("@other:hs", QStringLiteral("Bình")), false, false, false},
        {taskBy("@other:hs", QStringLiteral("TÔI")), true, true, false},
        {byId, true, true, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.task.assigneeName.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(taskInTab(c.task, TaskTab::mine, me), c.mine) << name;
        EXPECT_EQ(taskInTab(c.task, TaskTab::assignedToMe, me), c.toMe) << name;
        EXPECT_EQ(taskInTab(c.task, TaskTab::assignedByMe, me), c.byMe) << name;
    }
}

TEST(TasksDashboardRulesTest, StatusChipsAndTheSearchKeepTheirTasks)
{
    const QDateTime now = at(2026, 5, 4, 10);
    MatrixTask overdue = taskBy("@me:hs", QStringLiteral("Nguyễn Văn An"));
    overdue.dueDate = now.addDays(-1);
    MatrixTask cancelled = overdue;
    cancelled.status = core::TaskStatus::cancelled;
    MatrixTask done = overdue;
    done.status = core::TaskStatus::completed;
    MatrixTask working = taskBy("@me:hs", std::nullopt, core::TaskStatus::inProgress);
    struct Case {
        const MatrixTask* task;
        bool pending;
        bool isOverdue;
        bool completed;
    };
    const Case cases[] = {{&overdue, true, true, false}, {&cancelled, true, false, false},
                          {&done, false, false, true},   {&working, true, false, false}};
    for (const Case& c : cases) {
        EXPECT_TRUE(taskPassesStatus(*c.task, QStringLiteral("all"), now));
        EXPECT_EQ(taskPassesStatus(*c.task, QStringLiteral("pending"), now), c.pending);
        EXPECT_EQ(taskPassesStatus(*c.task, QStringLiteral("overdue"), now), c.isOverdue);
        EXPECT_EQ(taskPassesStatus(*c.task, QStringLiteral("completed"), now), c.completed);
    }
    EXPECT_TRUE(taskMatchesSearch(overdue, QStringLiteral("văn an")));
    EXPECT_FALSE(taskMatchesSearch(overdue, QStringLiteral("van an")));
    EXPECT_TRUE(taskMatchesSearch(overdue, QStringLiteral("BÁO")));
    const std::vector<MatrixTask> shown = dashboardTasks({overdue, done, working}, TaskTab::mine, QStringLiteral("@me:hs"),
                                                         QString(), QStringLiteral("pending"), now);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].status, core::TaskStatus::inProgress);
}

} // namespace
} // namespace tessaly::features::chat
