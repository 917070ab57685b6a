/*
 * Checks how tasks gathered from several rooms are merged, updated and sorted. Stored rooms are
 * fed as raw message bodies, a text marker followed by JSON, so these tests also run the parsing;
 * an open room is fed as timeline messages that already hold a task. Rooms are added one after
 * another and the result is read with sorted(), so the order of the add calls matters when two
 * rooms hold the same task id.
 */
#include "core/rooms/tasks/tasks_across_rooms.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "tests/core/rooms/tasks/ids_of.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using testing::idsOf;

using Json = nlohmann::ordered_json;

const QDateTime kAcrossNow(QDate(2024, 5, 6), QTime(9, 0));
const QString kTaskRoom = QStringLiteral("!room:hs");

// The extra fields are merged last, so they can add to the default id and title or replace them.
// The event id is "$" plus the task id, and atMs shifts the message time from kAcrossNow.
StoredRoomMessage taskMessage(const QString& id, const Json& extra = Json::object(), qint64 atMs = 0)
{
    Json task = {{"id", id.toStdString()}, {"title", ("Việc " + id).toStdString()}};
    task.update(extra);
    return {QStringLiteral("$") + id, QStringLiteral("@an:hs"), QStringLiteral("An"),
            QStringLiteral("📋 [TASK_DATA]: ") + QString::fromStdString(Json{{"type", "task"}, {"task", task}}.dump()),
            kAcrossNow.addMSecs(atMs)};
}

StoredRoomMessage updateMessage(const QString& taskId, const char* status, qint64 atMs)
{
    const Json update = {{"type", "task_update"}, {"task_id", taskId.toStdString()}, {"status", status}};
    // The offset is part of the event id, so two updates of one task stay separate events:
    // "$ut1000" and "$ut2000".
    return {QStringLiteral("$u") + taskId + QString::number(atMs), QStringLiteral("@binh:hs"), QStringLiteral("Bình"),
            QStringLiteral("📋 [TASK_UPDATE]: ") + QString::fromStdString(update.dump()), kAcrossNow.addMSecs(atMs)};
}

TEST(TasksAcrossRoomsTest, SortsOpenBeforeCompletedThenByDueDateThenNewestCreated)
{
    const std::string due1 = kAcrossNow.addDays(1).toString(Qt::ISODate).toStdString();
    const std::string due2 = kAcrossNow.addDays(2).toString(Qt::ISODate).toStdString();
    const std::string old = kAcrossNow.addDays(-2).toString(Qt::ISODate).toStdString();
    const std::string recent = kAcrossNow.addDays(-1).toString(Qt::ISODate).toStdString();
    // In the first case "done" has the earliest due date and still comes last, because completion
    // is compared before the date. The cancelled and the open task share a due date and a message
    // time, and come out in the order they were given.
    const struct {
        const char* name;
        std::vector<StoredRoomMessage> messages;
        QStringList expected;
    } cases[] = {
        {"a completed one last, a cancelled one among the open",
         {taskMessage("done", {{"dueDate", due1}}), updateMessage("done", "completed", 1000),
          taskMessage("cancelled", {{"dueDate", due2}}), updateMessage("cancelled", "cancelled", 1000),
          taskMessage("open", {{"dueDate", due2}})},
         {"cancelled", "open", "done"}},
        {"the earlier due date first", {taskMessage("late", {{"dueDate", due2}}), taskMessage("soon", {{"dueDate", due1}})},
         {"soon", "late"}},
        {"a dated one before an undated one", {taskMessage("undated"), taskMessage("dated", {{"dueDate", due2}})},
         {"dated", "undated"}},
        {"undated ones: the later created first",
         {taskMessage("older", {{"createdAt", old}}), taskMessage("newer", {{"createdAt", recent}})},
         {"newer", "older"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own annotations, so that updates recorded for one case cannot reach
        // the next.
        TimelineAnnotations annotations;
        TasksAcrossRooms tasks(annotations);
        tasks.addStoredRoom(kTaskRoom, c.messages, kAcrossNow);
        EXPECT_EQ(idsOf(tasks.sorted()), c.expected) << c.name;
    }
}

TEST(TasksAcrossRoomsTest, StoredUpdatesApplyWhereverTheyStandAndTheLatestWins)
{
    TimelineAnnotations annotations;
    TasksAcrossRooms tasks(annotations);
    // The update before its task, and a later one after it.
    tasks.addStoredRoom(kTaskRoom,
                        {updateMessage("t", "in_progress", 1000), taskMessage("t"), updateMessage("t", "done", 2000),
                         taskMessage("other"), {QStringLiteral("$plain"), {}, {}, QStringLiteral("hello"), kAcrossNow}},
                        kAcrossNow);
    // Both updates reach "t", although one is listed before the task. The one at 2000 ms beats the
    // one at 1000 ms, and "done" reads as completed, which moves "t" behind "other". The plain
    // text message yields no task.
    const auto sorted = tasks.sorted();
    ASSERT_EQ(idsOf(sorted), (QStringList{"other", "t"}));
    EXPECT_EQ(sorted[1].status, TaskStatus::completed);
    EXPECT_EQ(sorted[1].roomId, kTaskRoom);
    EXPECT_EQ(sorted[0].status, TaskStatus::pending);
    EXPECT_EQ(sorted[0].creatorName, QStringLiteral("An")) << "the stored sender's name";
}

TEST(TasksAcrossRoomsTest, ALaterRoomsTaskOfTheSameKeyReplacesItAndUpdatesStayInTheirRoom)
{
    TimelineAnnotations annotations;
    TasksAcrossRooms tasks(annotations);
    // This room has only an update and no task, so it adds nothing to the list by itself.
    tasks.addStoredRoom(QStringLiteral("!other:hs"), {updateMessage("t", "done", 1000)}, kAcrossNow);
    tasks.addStoredRoom(kTaskRoom, {taskMessage("t"), taskMessage("u")}, kAcrossNow);
    TimelineMessage projected;
    projected.eventId = QStringLiteral("$t2");
    projected.task = MatrixTask{};
    projected.task->id = QStringLiteral("t");
    projected.task->status = TaskStatus::inProgress;
    tasks.addOpenRoom(QStringLiteral("!open:hs"), {projected});

    // Three tasks were added, but "t" came twice, so two remain. The open room was added last, and
    // its room id and status are the ones kept.
    const auto sorted = tasks.sorted();
    ASSERT_EQ(sorted.size(), 2u);
    const auto t = std::find_if(sorted.begin(), sorted.end(), [](const MatrixTask& task) { return task.id == "t"; });
    ASSERT_NE(t, sorted.end());
    EXPECT_EQ(t->roomId, QStringLiteral("!open:hs"));
    EXPECT_EQ(t->status, TaskStatus::inProgress);

    // The open room's task hid the stored one above. Without it, the pending status shows that the
    // "done" update from the other room did not touch this room's "t".
    TimelineAnnotations fresh;
    TasksAcrossRooms alone(fresh);
    alone.addStoredRoom(QStringLiteral("!other:hs"), {updateMessage("t", "done", 1000)}, kAcrossNow);
    alone.addStoredRoom(kTaskRoom, {taskMessage("t")}, kAcrossNow);
    EXPECT_EQ(alone.sorted().front().status, TaskStatus::pending) << "another room's update";
}

} // namespace
} // namespace tessaly::core
