/*
 * Checks a task as a JSON object, as a message body with readable lines above its data, and as an
 * object asked about its deadline. reportTask supplies a filled task, and expectSameTask compares
 * the results field by field. As with polls, fromJson throws on a wrong type, while
 * parseFromMessageBody gives an empty optional. A parsed body takes its creator from the sender
 * and starts without status, completion or notes. Methods that depend on the time are handed a
 * fixed moment, so their results do not vary with the clock.
 */
#include "core/veska/matrix_task.h"

#include "tests/core/veska/json_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::core {
namespace {

using test::keysOf;

// Tuesday's clock reading of 08:00 is the base of the offsets below; for example, kNow.addSecs(30
// * 3600) is 14:00 on the next day.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0));

// The note is made 90 seconds after the task, so a reader that gave it the task's time would be
// caught.
TaskNote progressNote()
{
    return TaskNote{QStringLiteral("note_1"), QStringLiteral("@an:x"), QStringLiteral("An"),
                    QStringLiteral("xong phần 1"), kNow.addSecs(90)};
}

// Priority, status and reminder differ from what an absent member reads as (medium, pending, 15),
// so a lost member cannot hide behind its default. The four times also differ from one another.
// Completion is filled although the status is inProgress, which shows that the JSON carries these
// members independently.
MatrixTask reportTask()
{
    MatrixTask task;
    task.id = QStringLiteral("task_1");
    task.eventId = QStringLiteral("$t");
    task.roomId = QStringLiteral("!r:x");
    task.title = QStringLiteral("Viết báo cáo");
    task.description = QStringLiteral("quý 1");
    task.dueDate = kNow.addDays(1);
    task.priority = TaskPriority::high;
    task.status = TaskStatus::inProgress;
    task.creatorId = QStringLiteral("@an:x");
    task.creatorName = QStringLiteral("An");
    task.assigneeId = QStringLiteral("@lan:x");
    task.assigneeName = QStringLiteral("Lan");
    task.completedAt = kNow.addSecs(30);
    task.completedBy = QStringLiteral("@lan:x");
    task.createdAt = kNow;
    task.reminderMinutesBefore = 30;
    task.notes = {progressNote()};
    return task;
}

void expectSameNote(const TaskNote& read, const TaskNote& written)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.authorId, written.authorId);
    EXPECT_EQ(read.authorName, written.authorName);
    EXPECT_EQ(read.text, written.text);
    EXPECT_EQ(read.createdAt, written.createdAt);
}

// Optional members are compared together with their presence: an unset roomId is not equal to one
// that holds an empty string. New fields must be added here to be covered by the round-trip tests.
void expectSameTask(const MatrixTask& read, const MatrixTask& written)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.eventId, written.eventId);
    EXPECT_EQ(read.roomId, written.roomId);
    EXPECT_EQ(read.title, written.title);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.dueDate, written.dueDate);
    EXPECT_EQ(read.priority, written.priority);
    EXPECT_EQ(read.status, written.status);
    EXPECT_EQ(read.creatorId, written.creatorId);
    EXPECT_EQ(read.creatorName, written.creatorName);
    EXPECT_EQ(read.assigneeId, written.assigneeId);
    EXPECT_EQ(read.assigneeName, written.assigneeName);
    EXPECT_EQ(read.completedAt, written.completedAt);
    EXPECT_EQ(read.completedBy, written.completedBy);
    EXPECT_EQ(read.createdAt, written.createdAt);
    EXPECT_EQ(read.reminderMinutesBefore, written.reminderMinutesBefore);
    // Stops before the loop when the sizes differ, since the loop reads both lists at the same
    // index.
    ASSERT_EQ(read.notes.size(), written.notes.size());
    for (qsizetype i = 0; i < read.notes.size(); ++i)
        expectSameNote(read.notes[i], written.notes[i]);
}

TEST(MatrixTaskTest, TheWrittenObjectReadsBackAndKeepsItsKeyOrder)
{
    const MatrixTask task = reportTask();
    const ModelJson json = task.toJson();
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"id", "eventId", "roomId", "title", "description", "dueDate", "priority",
                                        "status", "creatorId", "creatorName", "assigneeId", "assigneeName",
                                        "completedAt", "completedBy", "createdAt", "reminderMinutesBefore", "notes"}));
    EXPECT_EQ(keysOf(json["notes"][0]), (std::vector<std::string>{"id", "authorId", "authorName", "text", "createdAt"}));
    // Enums are written by name, not by number. The reader accepts further spellings, but this is
    // the one that is written.
    EXPECT_EQ(json["status"], "inProgress");
    EXPECT_EQ(json["priority"], "high");
    // The time is written without a zone and with its three decimals even when they are zero.
    EXPECT_EQ(json["dueDate"], "2026-03-11T08:00:00.000");
    expectSameTask(MatrixTask::fromJson(ModelJson::parse(json.dump())), task);

    // Absent values are written as null and read back absent.
    MatrixTask bare;
    // The creation time is not among the members that may be null, so it gets a fixed value that
    // can be compared exactly after the read.
    bare.createdAt = kNow;
    const ModelJson bareJson = bare.toJson();
    for (const char* key : {"roomId", "description", "dueDate", "assigneeId", "assigneeName", "completedAt",
                            "completedBy"})
        EXPECT_TRUE(bareJson[key].is_null()) << key;
    expectSameTask(MatrixTask::fromJson(bareJson), bare);
}

// The loops name the enum values by hand, so a value added to either enum must be added here too,
// or its name and its reading stay unchecked.
TEST(MatrixTaskTest, EveryStatusAndPriorityReadsBackUnchanged)
{
    for (const TaskStatus status :
         {TaskStatus::pending, TaskStatus::inProgress, TaskStatus::completed, TaskStatus::cancelled})
        EXPECT_EQ(taskStatusFromString(taskStatusName(status)), status) << taskStatusName(status).toStdString();
    for (const TaskPriority priority : {TaskPriority::low, TaskPriority::medium, TaskPriority::high})
        EXPECT_EQ(taskPriorityFromString(taskPriorityName(priority)), priority);
}

TEST(MatrixTaskTest, StatusAndPriorityTextsIgnoreCase)
{
    // Reading takes more spellings than the writer uses: "DONE", an underscore in "In_Progress",
    // and "CANCELED" with one L. A word that is not known, such as "blocked", becomes pending and
    // is no error.
    const std::pair<const char*, TaskStatus> statuses[] = {
        {"DONE", TaskStatus::completed},      {"In_Progress", TaskStatus::inProgress},
        {"INPROGRESS", TaskStatus::inProgress}, {"CANCELED", TaskStatus::cancelled},
        {"Cancelled", TaskStatus::cancelled}, {"blocked", TaskStatus::pending},
    };
    for (const auto& [text, status] : statuses)
        EXPECT_EQ(taskStatusFromString(QString::fromLatin1(text)), status) << text;
    EXPECT_EQ(taskStatusFromString(std::nullopt), TaskStatus::pending);
    // "URGENT" has no level of its own and is read as high, so the distinction is gone once such a
    // task is written again, as "high".
    const std::pair<const char*, TaskPriority> priorities[] = {
        {"URGENT", TaskPriority::high}, {"High", TaskPriority::high}, {"LOW", TaskPriority::low},
        {"whenever", TaskPriority::medium}};
    for (const auto& [text, priority] : priorities)
        EXPECT_EQ(taskPriorityFromString(QString::fromLatin1(text)), priority) << text;
    EXPECT_EQ(taskPriorityFromString(std::nullopt), TaskPriority::medium);
}

TEST(MatrixTaskTest, AbsentMembersReadAsTheirDefaults)
{
    // Taken before the read, as a lower bound for the creation times of the task and its note,
    // which both fall back to the clock.
    const QDateTime before = QDateTime::currentDateTime();
    const MatrixTask task = MatrixTask::fromJson(
        ModelJson::parse(R"({"title":null,"dueDate":"soon","completedAt":"later","createdAt":"x","notes":[{}]})"));
    // A null title reads like a missing one. Title and creator name fall back to a text that can
    // be shown, whereas the text of a note falls back to empty.
    EXPECT_EQ(task.title, QStringLiteral("Nhiệm vụ"));
    EXPECT_EQ(task.creatorName, QStringLiteral("Người tạo"));
    EXPECT_EQ(task.reminderMinutesBefore, 15);
    EXPECT_EQ(task.priority, TaskPriority::medium);
    EXPECT_EQ(task.status, TaskStatus::pending);
    EXPECT_FALSE(task.roomId || task.description || task.assigneeId || task.assigneeName || task.completedBy);
    EXPECT_FALSE(task.dueDate || task.completedAt) << "unparseable times are none";
    EXPECT_GE(task.createdAt, before);
    ASSERT_EQ(task.notes.size(), 1);
    EXPECT_TRUE(task.notes[0].id.isEmpty() && task.notes[0].text.isEmpty());
    EXPECT_GE(task.notes[0].createdAt, before);
}

TEST(MatrixTaskTest, AMemberOfTheWrongTypeFailsTheWholeRead)
{
    // A wrong type is stricter than a wrong word: priority 2 throws, while the text "whenever"
    // merely reads as medium. The rows with notes show that a fault inside one note fails the
    // whole task, and the last row is valid JSON that is no object.
    const char* objects[] = {
        R"({"title":7})",          R"({"roomId":1})",
        R"({"dueDate":1700000000})", R"({"priority":2})",
        R"({"status":true})",      R"({"assigneeId":[]})",
        R"({"reminderMinutesBefore":"15"})", R"({"reminderMinutesBefore":1.5})",
        R"({"notes":{}})",         R"({"notes":["n"]})",
        R"({"notes":[{"text":3}]})", R"({"notes":[{"createdAt":0}]})",
        R"("task")",
    };
    for (const char* object : objects)
        EXPECT_THROW(MatrixTask::fromJson(ModelJson::parse(object)), ModelJsonError) << object;
}

TEST(MatrixTaskTest, ATaskBodyShowsItsDeadlineAndAssigneeLines)
{
    // Only title and creation time are set, so the body has to show its phrases for no deadline
    // and for the whole group. The JSON follows on a line of its own after the [TASK_DATA] marker.
    MatrixTask task;
    task.title = QStringLiteral("Viết báo cáo");
    task.createdAt = kNow;
    EXPECT_TRUE(task.encodeToMessageBody().startsWith(
        QStringLiteral("📋 [NHIỆM VỤ]: Viết báo cáo\n⏰ Hạn chót: Không có hạn chót\n"
                       "👤 Người thực hiện: Cả nhóm\n[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":")));
    // The name is now present but empty, which must show the same phrase as an unset one. A check
    // for presence alone would leave the line blank.
    task.assigneeName = QString();
    EXPECT_TRUE(task.encodeToMessageBody().contains(QStringLiteral("👤 Người thực hiện: Cả nhóm\n")));
    // The readable line puts the time first and then day, month and year: 8 o'clock on 11 March
    // becomes 08:00 11/03/2026. The JSON keeps its own form.
    task.dueDate = kNow.addDays(1);
    task.assigneeName = QStringLiteral("Lan");
    EXPECT_TRUE(task.encodeToMessageBody().contains(
        QStringLiteral("\n⏰ Hạn chót: 08:00 11/03/2026\n👤 Người thực hiện: Lan\n[TASK_DATA]: ")));
}

TEST(MatrixTaskTest, ATaskBodyReadsBackMadeByItsSenderWithoutStateOfItsOwn)
{
    // The filled task is used so that there is a status, a completion and a note in the body for
    // the reader to ignore.
    const MatrixTask task = reportTask();
    const auto read = MatrixTask::parseFromMessageBody(task.encodeToMessageBody(), QStringLiteral("$ev"),
                                                       QStringLiteral("@bo:x"), QStringLiteral("Bơ"), kNow.addDays(2));
    ASSERT_TRUE(read);
    // What is not changed below must come through the body unchanged, among it the room, the
    // assignee, the due date and the reminder. The event's time is two days later than the written
    // one, so taking it by mistake would show.
    MatrixTask expected = task;
    expected.eventId = QStringLiteral("$ev");
    // The message names another creator: the sender made it.
    expected.creatorId = QStringLiteral("@bo:x");
    expected.creatorName = QStringLiteral("Bơ");
    // Status, completion and notes come from update messages only.
    expected.status = TaskStatus::pending;
    expected.completedAt.reset();
    expected.completedBy.reset();
    expected.notes.clear();
    // The written creation time stands.
    expectSameTask(*read, expected);
}

TEST(MatrixTaskTest, AParsedTaskTakesTheEventsIdAndTimeOnlyWhereItHasNone)
{
    // The object has an event id but no title and no creation time. The readable line above it
    // says "Q", which lets the test show that this line is not used as the title.
    const QString body = QStringLiteral(R"(📋 [NHIỆM VỤ]: Q
[TASK_DATA]: {"type":"task","task":{"id":"t1","eventId":"$own"}})");
    const auto withEvent = MatrixTask::parseFromMessageBody(body, QStringLiteral("$ev"), {}, {}, kNow);
    ASSERT_TRUE(withEvent);
    // A given event id wins over the "$own" in the object.
    EXPECT_EQ(withEvent->eventId, QStringLiteral("$ev"));
    EXPECT_EQ(withEvent->createdAt, kNow) << "no written creation time: the event's";
    EXPECT_EQ(withEvent->title, QStringLiteral("Nhiệm vụ"));
    EXPECT_EQ(withEvent->reminderMinutesBefore, 15);
    // With an empty event id there is nothing to put in its place, and the id from the object
    // stays.
    const auto withoutEvent = MatrixTask::parseFromMessageBody(body, QString(), {}, {}, kNow);
    ASSERT_TRUE(withoutEvent);
    EXPECT_EQ(withoutEvent->eventId, QStringLiteral("$own"));

    const QDateTime before = QDateTime::currentDateTime();
    // The event's time lies a year before kNow, so a result taken from it could not reach the
    // bound set just above. A missing creation time takes the event's time, but one that is there
    // and does not parse takes the clock.
    const auto unparseable = MatrixTask::parseFromMessageBody(
        QStringLiteral(R"({"type":"task","createdAt":"hôm qua"})"), {}, {}, {}, kNow.addYears(-1));
    ASSERT_TRUE(unparseable) << "the whole object is the task without a \"task\" member";
    EXPECT_GE(unparseable->createdAt, before) << "an unparseable creation time is the time of reading";
}

TEST(MatrixTaskTest, OnlyAWellFormedTaskBodyGivesATask)
{
    // Update bodies share the clipboard sign and part of the marker with tasks and must not be
    // read as one. A "task" member that is no object gives nothing; the reader does not fall back
    // to the outer object, as it does when the member is missing. A title line without data is not
    // enough either.
    const char* noTask[] = {
        R"(📋 [TASK_UPDATE]: {"type":"task_update","task_id":"t1","status":"done"})",
        R"(📝 [TASK_UPDATE]: {"type":"task_update","task_id":"t1","note":{"id":"n"}})",
        "[TASK_DATA]: not json",
        "[TASK_DATA]: {broken",
        R"([TASK_DATA]: } {"type":"task" {)",
        R"([TASK_DATA]: {"type":"task","task":{"title":5}})",
        R"([TASK_DATA]: {"type":"task","task":[]})",
        "📋 [NHIỆM VỤ]: chỉ có tiêu đề",
        "xin chào",
    };
    for (const char* body : noTask)
        EXPECT_FALSE(MatrixTask::parseFromMessageBody(QString::fromUtf8(body), {}, {}, {}, kNow)) << body;
}

TEST(MatrixTaskTest, CopiesReplaceOnlyTheGivenFields)
{
    const MatrixTask task = reportTask();
    // A copy with no changes given must equal its source in each compared field.
    expectSameTask(task.copyWith({}), task);
    // Designated initialisers must follow the order in which the members are declared, so these
    // lines cannot be sorted freely.
    const MatrixTask done = task.copyWith({.completedBy = QStringLiteral("@bo:x"),
                                           .roomId = QStringLiteral("!other:x"),
                                           .status = TaskStatus::completed});
    MatrixTask expected = task;
    expected.completedBy = QStringLiteral("@bo:x");
    expected.roomId = QStringLiteral("!other:x");
    expected.status = TaskStatus::completed;
    expectSameTask(done, expected);
}

TEST(MatrixTaskTest, OverdueAndDueTodayFollowTheDueDate)
{
    // Without a due date both questions are answered with no.
    MatrixTask task;
    EXPECT_FALSE(task.isOverdue(kNow) || task.isDueToday(kNow));
    // One minute ago is 07:59 on the same date, so the task is overdue and due today at once.
    task.dueDate = kNow.addSecs(-60);
    EXPECT_TRUE(task.isOverdue(kNow));
    EXPECT_TRUE(task.isDueToday(kNow));
    EXPECT_FALSE(task.isOverdue(*task.dueDate)) << "due exactly now is not yet overdue";
    // A finished or cancelled task is no longer overdue, although its due date has passed.
    for (const TaskStatus closed : {TaskStatus::completed, TaskStatus::cancelled}) {
        task.status = closed;
        EXPECT_FALSE(task.isOverdue(kNow));
    }
    task.dueDate = kNow.addDays(1);
    EXPECT_FALSE(task.isDueToday(kNow));
}

TEST(MatrixTaskTest, TheDeadlineTextCountsWholePeriodsFromNow)
{
    // The completion time is filled in for one row only; the text of a completed task depends on
    // whether it is known.
    struct Case {
        std::optional<QDateTime> due;
        TaskStatus status;
        std::optional<QDateTime> completedAt;
        QString text;
    };
    // Remainders are dropped: 30 minutes late is no whole hour and gives the "just now" text, and
    // 53 hours late gives 2 days. Ahead of now, 30 hours lands on 14:00 tomorrow, and 76 hours on
    // 12:00 of the 13th, shown as 3 days. Eight days ahead gives the plain date with its year. A
    // completed task shows its completion even if it was due yesterday, while a cancelled one
    // still gets the overdue text, unlike in isOverdue.
    const std::vector<Case> cases = {
        {kNow.addSecs(-30 * 60), TaskStatus::pending, {}, QStringLiteral("Vừa quá hạn")},
        {kNow.addSecs(-3 * 3600), TaskStatus::pending, {}, QStringLiteral("Quá hạn 3 giờ")},
        {kNow.addSecs(-(2 * 24 + 5) * 3600), TaskStatus::cancelled, {}, QStringLiteral("Quá hạn 2 ngày")},
        {kNow, TaskStatus::pending, {}, QStringLiteral("Hôm nay lúc 08:00")},
        {kNow.addSecs(2 * 3600), TaskStatus::pending, {}, QStringLiteral("Hôm nay lúc 10:00")},
        {kNow.addSecs(30 * 3600), TaskStatus::pending, {}, QStringLiteral("Ngày mai lúc 14:00")},
        {kNow.addSecs((3 * 24 + 4) * 3600), TaskStatus::inProgress, {}, QStringLiteral("3 ngày nữa (12:00 13/03)")},
        {kNow.addSecs(20 * 3600), TaskStatus::pending, {}, QStringLiteral("0 ngày nữa (04:00 11/03)")},
        {kNow.addDays(8), TaskStatus::pending, {}, QStringLiteral("08:00 18/03/2026")},
        {std::nullopt, TaskStatus::pending, {}, QStringLiteral("Không có thời hạn")},
        {kNow.addDays(-1), TaskStatus::completed, {}, QStringLiteral("Đã hoàn thành")},
        {kNow.addDays(-1), TaskStatus::completed, kNow.addSecs(-3600), QStringLiteral("Đã xong lúc 07:00 10/03")},
    };
    // Each row starts from a fresh task, so no status or completion time is carried over from the
    // row before.
    for (const Case& row : cases) {
        MatrixTask task;
        task.dueDate = row.due;
        task.status = row.status;
        task.completedAt = row.completedAt;
        EXPECT_EQ(task.deadlineFormatted(kNow), row.text) << row.text.toStdString();
    }
}

} // namespace
} // namespace tessaly::core
