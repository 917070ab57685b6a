// Task extraction: the request the AI receives and the task read from its answer.
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "core/ai/ai_task_extraction.h"
#include "core/utils/debug_console.h"

namespace tessaly::testing {
namespace {

using core::AIProvider;
using core::MatrixTask;
using core::TaskPriority;

// The odd 30 seconds separate two uses of the clock: the prompt shows only 09:05, while the task's
// id and createdAt keep the full instant.
const QDateTime kFriday(QDate(2025, 3, 7), QTime(9, 5, 30));

class DirectAITaskTest : public AiStandInTest {
protected:
    void SetUp() override
    {
        AiStandInTest::SetUp();
        // With the clock fixed, the weekday in the prompt, the id and createdAt can be compared
        // exactly.
        client.clock = [] { return kFriday; };
    }

    std::optional<MatrixTask> extract(const std::string& answer, const QString& text = QStringLiteral("Mai họp"))
    {
        standIn().reset();
        standIn().answer({{{"text", answer}}});
        return awaitTask(client.extractTaskFromText(provider(AIProvider::openai, QStringLiteral("/v1")),
                                                    QStringLiteral("@an:hs"), text));
    }
};

TEST_F(DirectAITaskTest, TheLineGoesWithThePromptOfTheLocalTimeAndComesBackAsAPendingTask)
{
    // Title, description, assignee and message all carry outer spaces, and the priority is an
    // upper-case word the prompt doesn't offer. The expectations below show the spaces trimmed and
    // "URGENT" read as high.
    const std::optional<MatrixTask> task = extract(
        R"({"title": "  Họp dự án ", "description": " Bàn kế hoạch ", "dueDate": "2025-03-08T09:00:00",
            "priority": "URGENT", "assigneeName": " Bình "})",
        QStringLiteral("  Mai 9h họp dự án với Bình nhé  "));

    const nlohmann::ordered_json messages = standIn().requests().value(0).json()["messages"];
    const QString prompt = QString::fromStdString(messages[0]["content"].get<std::string>());
    // Pins the opening up to the blank line after the time, to the minute and with the Vietnamese
    // weekday, which the AI needs to resolve words such as "mai" (tomorrow).
    EXPECT_TRUE(prompt.startsWith(QStringLiteral(
        "Bạn là trợ lý AI thông minh chuyên phân tích hội thoại tiếng Việt để trích xuất Lịch hẹn, Nhiệm vụ và "
        "Deadline.\nThời điểm hiện tại: 2025-03-07 09:05 (Thứ Sáu).\n\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("  \"priority\": \"high\" (nếu gấp, quan trọng, deadline sát) | "
                                               "\"medium\" | \"low\",\n")));
    EXPECT_EQ(messages[1]["content"], "Mai 9h họp dự án với Bình nhé");

    ASSERT_TRUE(task);
    EXPECT_EQ(task->id, QStringLiteral("task_") + QString::number(kFriday.toMSecsSinceEpoch()));
    EXPECT_EQ(task->title, QStringLiteral("Họp dự án"));
    EXPECT_EQ(task->description, QStringLiteral("Bàn kế hoạch"));
    // The answer's date has no offset and is read as local time, so 09:00 stays 09:00 in whatever
    // zone the test runs.
    EXPECT_EQ(task->dueDate, QDateTime(QDate(2025, 3, 8), QTime(9, 0)));
    EXPECT_EQ(task->priority, TaskPriority::high);
    EXPECT_EQ(task->assigneeName, QStringLiteral("Bình"));
    // Only a name comes from the answer, so the assignee's id and the room stay unset. The
    // creator's id is the one passed to the call.
    EXPECT_EQ(task->assigneeId, std::nullopt);
    EXPECT_EQ(task->roomId, std::nullopt);
    EXPECT_EQ(task->creatorId, QStringLiteral("@an:hs"));
    EXPECT_EQ(task->creatorName, QStringLiteral("Tôi"));
    EXPECT_EQ(task->createdAt, kFriday);
    EXPECT_EQ(task->reminderMinutesBefore, 15);
    EXPECT_EQ(task->status, core::TaskStatus::pending);
    EXPECT_TRUE(task->eventId.isEmpty());
}

TEST_F(DirectAITaskTest, AnswersAreReadFromTheirJsonObjectOrGiveNone)
{
    // The priority doubles as the verdict: nullopt means that no task may come back at all.
    struct Case {
        const char* name;
        std::string answer;
        std::optional<TaskPriority> priority;
        bool due = false;
    };
    // A bad title costs the whole task, a bad detail only itself: "normal" becomes medium and the
    // unreadable date "ngày mai" is dropped, but the task stays. Two objects in one answer give
    // none, not the first of them.
    const Case cases[] = {
        {"fenced", "```json\n{\"title\": \"Nộp báo cáo\", \"priority\": \"low\"}\n```", TaskPriority::low},
        {"prose around", "Đây: {\"title\": \"Nộp báo cáo\", \"dueDate\": \"2025-03-08T09:00:00\"} xong.",
         TaskPriority::medium, true},
        {"normal priority", R"({"title": "Nộp", "priority": "normal", "dueDate": "ngày mai"})", TaskPriority::medium},
        {"two objects", R"({"title": "A"} và {"title": "B"})", std::nullopt},
        {"blank title", R"({"title": "  ", "priority": "high"})", std::nullopt},
        {"number title", R"({"title": 5})", std::nullopt},
        {"no object", "Không có việc nào.", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MatrixTask> task = extract(c.answer);
        // Must be an ASSERT: it guarantees that c.priority holds a value wherever a task came
        // back, as the dereference below needs.
        ASSERT_EQ(task.has_value(), c.priority.has_value());
        if (task) {
            EXPECT_EQ(task->priority, *c.priority);
            EXPECT_EQ(task->dueDate.has_value(), c.due);
        }
    }
}

TEST_F(DirectAITaskTest, BlankTextsAndFailedRequestsGiveNone)
{
    EXPECT_EQ(awaitTask(client.extractTaskFromText(provider(AIProvider::openai, QStringLiteral("/v1")), std::nullopt,
                                                   QStringLiteral("   "))),
              std::nullopt);
    // Has to be checked before the next call, which does send a request.
    EXPECT_TRUE(standIn().requests().isEmpty());

    // Opened before the failing call so that it catches the one error line counted below.
    core::DebugConsoleCapture console;
    standIn().answer({{{"status", 500}, {"body", "lỗi"}}});
    EXPECT_EQ(awaitTask(client.extractTaskFromText(provider(AIProvider::openai, QStringLiteral("/v1")), std::nullopt,
                                                   QStringLiteral("Họp"))),
              std::nullopt);
    EXPECT_EQ(console.lines().filter(QStringLiteral("extractTaskFromText error: ")).size(), 1);
}

TEST(TaskExtractionPromptTest, TheTimeStampNamesTheWeekday)
{
    // Sunday has a name of its own, while Monday is "Thứ Hai", literally the second day, so a
    // weekday number can't be printed as it is. The times on either side of midnight also check
    // the zero padding.
    EXPECT_TRUE(core::taskExtractionPrompt(QDateTime(QDate(2025, 3, 9), QTime(23, 59)))
                    .contains(QStringLiteral("Thời điểm hiện tại: 2025-03-09 23:59 (Chủ Nhật).\n")));
    EXPECT_TRUE(core::taskExtractionPrompt(QDateTime(QDate(2025, 3, 3), QTime(0, 1)))
                    .contains(QStringLiteral("2025-03-03 00:01 (Thứ Hai)")));
}

} // namespace
} // namespace tessaly::testing
