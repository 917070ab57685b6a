#include "features/ai/models/smart_reply_notifier.h"

#include "core/utils/debug_console.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::AiMessage;
using testing::awaitTask;

const QString kUser = QStringLiteral("@an:hs1.example");

// Numbers the messages from 1 and alternates the roles, odd ones being "user". With a count of 8
// the last is "tin 8" from the assistant.
QList<AiMessage> conversation(int count)
{
    QList<AiMessage> messages;
    for (int i = 1; i <= count; ++i)
        messages.append(AiMessage({.role = i % 2 ? QStringLiteral("user") : QStringLiteral("assistant"),
                                   .content = QStringLiteral("tin %1").arg(i)}));
    return messages;
}

class SmartReplyNotifierTest : public testing::AiStandInTest {
protected:
    // The configuration arrives only once the gate opens, so a request can be
    // held in its loading state.
    SmartReplyNotifier::ConfigLoader heldConfig(const core::AIConfig& config)
    {
        // The captures live in the lambda object and not in the coroutine, so the loader has to
        // stay alive until the gate has opened and the configuration is returned.
        return [this, config](std::optional<QString>) -> QCoro::Task<core::AIConfig> {
            co_await gate.opens();
            co_return config;
        };
    }
    std::unique_ptr<SmartReplyNotifier> notifier(const core::AIConfig& config)
    {
        // This loader never waits, so the request goes ahead without the gate.
        return std::make_unique<SmartReplyNotifier>(
            kUser, &client, [config](std::optional<QString>) -> QCoro::Task<core::AIConfig> { co_return config; });
    }
    // The user message of the only request the stand-in saw.
    QString askedConversation()
    {
        const QList<testing::StandInRequest> requests = standIn().requests();
        // A wrong number of requests comes back as text, so the caller's comparison fails with the
        // number in its message and the index below stays in range.
        if (requests.size() != 1)
            return QStringLiteral("%1 requests").arg(requests.size());
        const auto messages = requests[0].json()["messages"];
        // The system instruction has to come first and the conversation second.
        EXPECT_EQ(messages[0]["content"].get<std::string>(), SmartReplyNotifier::systemInstruction().toStdString());
        return QString::fromStdString(messages[1]["content"].get<std::string>());
    }

    core::AIConfig openAi = provider(core::AIProvider::openai, QStringLiteral("/v1"));
    testing::OnceGate gate;
    // Collects console lines during the test, so the note about a failure can be read back.
    core::DebugConsoleCapture console;
};

TEST_F(SmartReplyNotifierTest, TheLastFiveMessagesAskAndUpToThreeTextsCome)
{
    // Five entries inside a code fence, one of them blank: the blank one is skipped without using
    // up a place, and the fifth falls to the limit of three.
    standIn().answer({{{"text", "```json\n[\"Đồng ý\", \"   \", \"Để mình xem\", \"Cảm ơn\", \"Mai nhé\"]\n```"}}});
    auto replies = notifier(openAi);
    awaitTask(replies->generateSuggestions(conversation(8)));

    EXPECT_EQ(replies->value(), (SmartReplyState{.suggestions = {"Đồng ý", "Để mình xem", "Cảm ơn"}}));
    // Of eight messages, 4 to 8 are sent, oldest first. The "user" role is written as "Tôi" and
    // the assistant as "Đối phương".
    EXPECT_EQ(askedConversation(), QStringLiteral("Lịch sử cuộc trò chuyện:\nĐối phương: tin 4\nTôi: tin 5\n"
                                                  "Đối phương: tin 6\nTôi: tin 7\nĐối phương: tin 8"));
    EXPECT_TRUE(SmartReplyNotifier::systemInstruction().contains(
        QStringLiteral("dạng [\"gợi ý 1\", \"gợi ý 2\", \"gợi ý 3\"], không kèm")));
}

TEST(SmartReplyParseTest, AnswersBecomeSuggestions)
{
    // The fence is removed with or without line breaks, and numbers and booleans become text. In
    // the mixed array they fill the three places, so "x" is dropped. An object, plain prose and an
    // empty array give an empty list rather than an error.
    const QList<std::pair<const char*, QStringList>> cases{
        {"[\"a\", \"b\"]", {"a", "b"}},
        {"  ```json[\"a\"]```  ", {"a"}},
        {"```\n[\"a\"]\n```", {"a"}},
        {"[1, 2.5, true, \"x\"]", {"1", "2.5", "true"}},
        {"{\"a\": \"b\"}", {}},
        {"Đây là vài gợi ý cho bạn", {}},
        {"[]", {}},
    };
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(SmartReplyNotifier::parseSuggestions(QString::fromUtf8(answer)), expected) << answer;
}

TEST_F(SmartReplyNotifierTest, AnAnswerWithoutSuggestionsOrAFailureSaysSo)
{
    // The two calls below take these answers in turn: first one that succeeds but holds no list,
    // then a refusal.
    standIn().answer({{{"text", "Xin lỗi, tôi không rõ."}},
                      {{"status", 401}, {"json", {{"error", {{"message", "Sai khoá API"}}}}}}});
    auto replies = notifier(openAi);
    awaitTask(replies->generateSuggestions(conversation(2)));
    // The whole state is compared, so leftover suggestions or a loading flag still set would fail
    // here too.
    EXPECT_EQ(replies->value(), (SmartReplyState{.error = QStringLiteral("AI chưa đưa ra được gợi ý nào.")}));

    awaitTask(replies->generateSuggestions(conversation(2)));
    ASSERT_TRUE(replies->value().error.has_value());
    EXPECT_TRUE(replies->value().error->startsWith(QStringLiteral("Không tạo được gợi ý: "))) << replies->value().error->toStdString();
    EXPECT_TRUE(replies->value().error->contains(QStringLiteral("Sai khoá API"))) << replies->value().error->toStdString();
    EXPECT_FALSE(replies->value().isLoading);
    ASSERT_FALSE(console.lines().isEmpty());
    EXPECT_TRUE(console.lines().last().startsWith(QStringLiteral("⚠️ DirectAI SmartReply note: ")));
}

TEST_F(SmartReplyNotifierTest, OneRequestAtATimeAndNoneForNoMessages)
{
    standIn().answer({{{"text", "[\"Ừ\"]"}}});
    SmartReplyNotifier replies(kUser, &client, heldConfig(openAi));
    // The gate is still closed, so this await can end only because an empty conversation returns
    // before the configuration is loaded.
    awaitTask(replies.generateSuggestions({}));
    EXPECT_EQ(replies.value(), SmartReplyState{});

    QCoro::Task<void> first = replies.generateSuggestions(conversation(1));
    // Loading is set before the first wait, which is what lets the next call see that a request is
    // running.
    EXPECT_TRUE(replies.value().isLoading);
    // Returns at once because the first is still running; if it loaded the configuration as well,
    // it would hang on the closed gate.
    awaitTask(replies.generateSuggestions(conversation(3)));
    gate.open();
    awaitTask(std::move(first));
    EXPECT_EQ(replies.value(), (SmartReplyState{.suggestions = {"Ừ"}}));
    // Only "tin 1" was sent, so the three messages of the second call were dropped and not queued.
    EXPECT_EQ(askedConversation(), QStringLiteral("Lịch sử cuộc trò chuyện:\nTôi: tin 1"));

    replies.clear();
    EXPECT_EQ(replies.value(), SmartReplyState{});
}

TEST_F(SmartReplyNotifierTest, AClosedRoomViewIsLeftAlone)
{
    standIn().answer({{{"status", 500}, {"json", {{"error", {{"message", "hỏng"}}}}}}});
    SmartReplyNotifier replies(kUser, &client, heldConfig(openAi));
    QCoro::Task<void> running = replies.generateSuggestions(conversation(2));
    // Disposed while the configuration is still held, so everything that follows runs after the
    // view is gone.
    replies.dispose();
    gate.open();
    awaitTask(std::move(running));
    // The state stays as it was at the dispose: the failure that comes later writes no error and
    // does not clear the loading flag.
    EXPECT_EQ(replies.value(), (SmartReplyState{.isLoading = true}));
}

TEST_F(SmartReplyNotifierTest, AnEncryptedRoomNeedsConsentAndReachesOnlyTheConfiguredProvider)
{
    core::AIConfig withBackup = openAi;
    withBackup.enableAutoFallback = true;
    withBackup.backups = {{.id = QStringLiteral("1"), .name = QStringLiteral("DeepSeek"),
                           .provider = core::AIProvider::deepseek, .apiKey = QStringLiteral("sk-backup"),
                           .baseUrl = url(QStringLiteral("/backup/v1")), .model = QStringLiteral("deepseek-chat")}};
    auto replies = notifier(withBackup);
    // Without consent the call ends before any request and leaves the state empty, with no error.
    awaitTask(replies->generateSuggestions(conversation(2), {.encrypted = true, .consented = false}));
    EXPECT_EQ(replies->value(), SmartReplyState{});
    EXPECT_TRUE(standIn().requests().isEmpty());

    // The second answer is bait: it would be used only if the encrypted conversation went on to
    // the backup.
    standIn().answer({{{"status", 500}, {"json", {{"error", {{"message", "hỏng"}}}}}}, {{"text", "[\"từ dự phòng\"]"}}});
    awaitTask(replies->generateSuggestions(conversation(2), {.encrypted = true, .consented = true}));
    EXPECT_TRUE(replies->value().suggestions.isEmpty());
    const QList<testing::StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].path.startsWith(QStringLiteral("/v1"))) << requests[0].path.toStdString();

    // Drops the unused answer and the counted request before the comparison run.
    standIn().reset();
    standIn().answer({{{"status", 500}, {"json", {{"error", {{"message", "hỏng"}}}}}}, {{"text", "[\"từ dự phòng\"]"}}});
    // The same failure without the encrypted option does reach the backup, so the result above
    // comes from the encryption and not from the setup.
    awaitTask(replies->generateSuggestions(conversation(2)));
    EXPECT_EQ(replies->value().suggestions, QStringList{"từ dự phòng"});
}

} // namespace
} // namespace tessaly::features::ai
