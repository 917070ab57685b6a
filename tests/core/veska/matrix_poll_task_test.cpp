#include "core/veska/matrix_poll.h"
#include "core/veska/matrix_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QDateTime kTime = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

TEST(MatrixPollTest, APollBodyTakesItsCreatorAndTimeFromTheEvent)
{
    const QString body = QStringLiteral(
        R"(📊 [POLL_DATA]: {"type":"poll","poll":{"id":"p1","eventId":"$x","question":"Ăn gì?","creatorId":"@eve:hs",)"
        R"("options":[{"id":"opt_1","text":"Phở","voterIds":["@an:hs",7],"voterNames":["An"]}],"isClosed":false}})");
    const auto poll = MatrixPoll::parseFromMessageBody(body, QStringLiteral("$ev"), QStringLiteral("@bo:hs"),
                                                       QStringLiteral("Bơ"), kTime);
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->id, QStringLiteral("p1"));
    EXPECT_EQ(poll->eventId, QStringLiteral("$ev"));
    EXPECT_EQ(poll->creatorId, QStringLiteral("@bo:hs"));
    EXPECT_EQ(poll->createdAt, kTime);
    ASSERT_EQ(poll->options.size(), 1);
    EXPECT_EQ(poll->options[0].voterIds, (QStringList{QStringLiteral("@an:hs"), QStringLiteral("7")}));
}

TEST(MatrixPollTest, OtherAndMalformedBodiesGiveNoPoll)
{
    for (const char* body : {"📊 [POLL_DATA]: not json", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1"})",
                             R"(text {"poll":{"question":7}})", "xin chào"})
        EXPECT_FALSE(MatrixPoll::parseFromMessageBody(QString::fromUtf8(body), {}, {}, {}, kTime)) << body;
    const auto embedded = MatrixPoll::parseFromMessageBody(QStringLiteral(R"(xem {"poll":{"question":"Q"}} nhé)"), {},
                                                           {}, {}, kTime);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->question, QStringLiteral("Q"));
    EXPECT_EQ(embedded->maxSelections, 1);
    EXPECT_TRUE(embedded->options.isEmpty());
}

TEST(MatrixTaskTest, ATaskBodyKeepsTheCreatorItsJsonNames)
{
    const QString body = QStringLiteral("📋 [NHIỆM VỤ]: Báo cáo\n[TASK_DATA]: ")
        + QStringLiteral(R"({"type":"task","task":{"id":"t1","creatorId":"@eve:hs","status":"IN_PROGRESS",)"
                         R"("notes":[{"id":"n1","text":"đang làm"}]}})");
    const auto task = MatrixTask::parseFromMessageBody(body, QStringLiteral("$ev"), QStringLiteral("@bo:hs"),
                                                       QStringLiteral("Bơ"), kTime);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->eventId, QStringLiteral("$ev"));
    EXPECT_EQ(task->creatorId, QStringLiteral("@eve:hs"));
    EXPECT_EQ(task->creatorName, QStringLiteral("Bơ"));
    EXPECT_EQ(task->createdAt, kTime);
    EXPECT_EQ(task->title, QStringLiteral("Nhiệm vụ"));
    EXPECT_EQ(task->reminderMinutesBefore, 15);
    EXPECT_EQ(task->status, TaskStatus::inProgress);
    ASSERT_EQ(task->notes.size(), 1);
    EXPECT_FALSE(MatrixTask::parseFromMessageBody(QStringLiteral(R"(📋 [TASK_UPDATE]: {"type":"task_update"})"), {}, {},
                                                  {}, kTime));
}

TEST(MatrixTaskTest, StatusAndPriorityTextsIgnoreCase)
{
    const std::pair<const char*, TaskStatus> statuses[] = {{"DONE", TaskStatus::completed},
                                                           {"In_Progress", TaskStatus::inProgress},
                                                           {"CANCELED", TaskStatus::cancelled},
                                                           {"blocked", TaskStatus::pending}};
    for (const auto& [text, status] : statuses)
        EXPECT_EQ(taskStatusFromString(QString::fromLatin1(text)), status) << text;
    EXPECT_EQ(taskStatusFromString(std::nullopt), TaskStatus::pending);
    EXPECT_EQ(taskPriorityFromString(QStringLiteral("URGENT")), TaskPriority::high);
    EXPECT_EQ(taskPriorityFromString(QStringLiteral("whenever")), TaskPriority::medium);
}

} // namespace
} // namespace tessaly::core
