// The candidate chain and streamed answers as a user meets them.
#include "tests/core/ai/ai_stand_in_fixture.h"

#include "platform/http/cancel_token.h"

namespace tessaly::testing {
namespace {

using core::AIConfig;
using core::AIProvider;

// Long enough for the pieces the stand-in writes right after the head, short
// enough to wait out a stalled body.
constexpr std::chrono::seconds kLiveSilence{3};

// Used bare when time ran out before a piece arrived, and behind the lost-connection text when it
// ran out after one.
const QString kTimedOut = QStringLiteral("Máy chủ AI phản hồi quá lâu nên yêu cầu đã bị hủy. Vui lòng thử lại sau.");

class DirectAIClientChainTest : public AiStandInTest {
protected:
    // DeepSeek at "/primary/v1" with one DeepSeek backup at "/backup/v1".
    AIConfig primaryWithBackup()
    {
        AIConfig config = provider(AIProvider::deepseek, QStringLiteral("/primary/v1"));
        // The backup list has no effect without this flag; with it off, each call makes a single
        // request.
        config.enableAutoFallback = true;
        config.backups = {core::AIProviderBackup{.id = QStringLiteral("b1"),
                                                 .name = QStringLiteral("Dự phòng"),
                                                 .provider = AIProvider::claude,
                                                 .apiKey = QStringLiteral("sk-ant"),
                                                 .baseUrl = url(QStringLiteral("/backup/v1"))}};
        return config;
    }

    // Lists the paths in the order they were asked, so comparing the list also checks the order of
    // the chain.
    QStringList paths()
    {
        QStringList paths;
        for (const StandInRequest& request : standIn().requests())
            paths.append(request.path);
        return paths;
    }
};

TEST_F(DirectAIClientChainTest, ABackupAnswersWhenThePrimaryIsRefused)
{
    const AIConfig config = primaryWithBackup();
    standIn().answer({{{"status", 401}, {"json", {{"error", {{"message", "Sai khóa"}}}}}}, {{"text", "Dự phòng đây"}}});
    QList<std::pair<AIProvider, AIProvider>> fallbacks;

    // The callback gets the configuration the user chose first and the one that answers second. It
    // runs once, for the candidate that succeeded.
    EXPECT_EQ(awaitTask(client.chat(config, question(),
                                    [&](const AIConfig& configured, const AIConfig& answering) {
                                        fallbacks.append({configured.provider, answering.provider});
                                    })),
              QStringLiteral("Dự phòng đây"));
    EXPECT_EQ(fallbacks, (QList<std::pair<AIProvider, AIProvider>>{{AIProvider::deepseek, AIProvider::claude}}));
    // The ending of the path follows the provider of each candidate: /chat/completions for
    // DeepSeek, /messages for Claude.
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/primary/v1/chat/completions"), QStringLiteral("/backup/v1/messages")}));
}

TEST_F(DirectAIClientChainTest, AStreamFallsBackOnceJustBeforeTheBackupsFirstPiece)
{
    standIn().answer({{{"status", 401}, {"body", "<html>401</html>"}}, {{"pieces", {"Xin", " chào", "!"}}}});

    const StreamOutcome outcome = stream(primaryWithBackup());

    EXPECT_FALSE(outcome.error);
    // The fallback notice and the pieces go into one list, so this also checks that the notice
    // comes before the first piece and is not repeated.
    EXPECT_EQ(outcome.seen, (QStringList{QStringLiteral("fallback"), QStringLiteral("Xin"), QStringLiteral(" chào"),
                                         QStringLiteral("!")}));
    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2);
    // The backup is asked for a stream too, not for a whole answer.
    EXPECT_EQ(requests[1].json()["stream"], true);
}

TEST_F(DirectAIClientChainTest, AStreamBrokenAfterItsPiecesEndsWithoutAskingTheBackup)
{
    // The connection breaks after two pieces, so " ba" never arrives.
    standIn().answer({{{"pieces", {"Một", " hai", " ba"}}, {"cutAfter", 2}}});

    const StreamOutcome outcome = stream(primaryWithBackup());

    EXPECT_EQ(outcome.seen, (QStringList{QStringLiteral("Một"), QStringLiteral(" hai")}));
    ASSERT_TRUE(outcome.error);
    // Once text has been shown, another candidate would start a second answer behind the first
    // half. The error is marked as partial and the chain stops, which the single request below
    // confirms.
    EXPECT_TRUE(outcome.error->streamedPartially());
    EXPECT_TRUE(outcome.error->message().startsWith(QStringLiteral("Mất kết nối giữa chừng với DeepSeek: ")))
        << outcome.error->message().toStdString();
    EXPECT_EQ(standIn().requests().size(), 1);
}

TEST_F(DirectAIClientChainTest, WithoutAutoFallbackOneRequestIsMade)
{
    AIConfig config = primaryWithBackup();
    config.enableAutoFallback = false;
    // One answer is for the chat and one for the stream, so two requests in total mean one for
    // each call.
    standIn().answer({{{"status", 500}, {"body", ""}}, {{"status", 500}, {"body", ""}}});

    EXPECT_EQ(chatFailure(config), QStringLiteral("Lỗi máy chủ (500). Vui lòng thử lại sau."));
    const StreamOutcome outcome = stream(config);
    ASSERT_TRUE(outcome.error);
    // The stream failed before its first piece, so nothing was shown and the error is not partial.
    EXPECT_FALSE(outcome.error->streamedPartially());
    EXPECT_EQ(standIn().requests().size(), 2);
}

TEST_F(DirectAIClientChainTest, TheGatewayIsTheLastResortWithItsKey)
{
    AIConfig config = primaryWithBackup();
    // With no backups left the chain is the primary and then the gateway, which needs no entry in
    // the configuration.
    config.backups.clear();
    standIn().answer({{{"status", 503}, {"body", "Service Unavailable"}}, {{"pieces", {"Cổng"}}}});

    const StreamOutcome outcome = stream(config);

    EXPECT_EQ(outcome.seen, (QStringList{QStringLiteral("fallback"), QStringLiteral("Cổng")}));
    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].path, QStringLiteral("/gw/v1/chat/completions"));
    // The gateway gets its own key, not the one of the configuration that failed.
    EXPECT_EQ(requests[1].header("Authorization"), QByteArray("Bearer gw-test-key"));
}

TEST_F(DirectAIClientChainTest, StreamEventsAreReadToTheBodysEnd)
{
    struct Case {
        AIProvider provider;
        QStringList events;
        QStringList pieces;
        std::optional<QString> failure;
    };
    // A "data:" line without the space after the colon is skipped, so "no space" is not among the
    // pieces. Gemini parts marked as thought are left out, and a finishReason closes its stream.
    // Claude closes with message_stop, and a ping is passed over. A Claude error event without a
    // message is quoted raw. The lost-connection text stands in front only if a piece came first:
    // the "Quá tải" error has none before it and is shown without it.
    const Case cases[] = {
        // No content before "[DONE]": an empty answer, no backup asked.
        {AIProvider::deepseek, {"data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}", "data: [DONE]"}, {}, {}},
        // After "[DONE]" the body is still read; odd lines are skipped.
        {AIProvider::deepseek,
         {"data:{\"choices\":[{\"delta\":{\"content\":\"no space\"}}]}", "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}",
          "data: not json", "data: {\"choices\":{}}", "data: [DONE]", "", "data: {\"choices\":[{\"delta\":{\"content\":\"sau\"}}]}"},
         {"sau"},
         {}},
        // A whole body without its closing event was cut off; a finish reason closes it without "[DONE]".
        {AIProvider::deepseek,
         {"data: {\"choices\":[{\"delta\":{\"content\":\"nửa\"}}]}"},
         {"nửa"},
         QStringLiteral("Mất kết nối giữa chừng với DeepSeek: Connection closed before the answer's end")},
        {AIProvider::deepseek,
         {"data: {\"choices\":[{\"delta\":{\"content\":\"đủ\"},\"finish_reason\":\"stop\"}]}"},
         {"đủ"},
         {}},
        {AIProvider::claude,
         {"data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"B\"}}",
          "data: {\"type\":\"message_stop\"}"},
         {"B"},
         {}},
        {AIProvider::gemini,
         {"data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"nghĩ\",\"thought\":true},{\"text\":\"Đáp\"}]}}]}",
          "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"nghĩ\",\"thought\":true}]},"
          "\"finishReason\":\"STOP\"}]}"},
         {"Đáp"},
         {}},
        {AIProvider::claude,
         {"event: content_block_delta", "data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"A\"}}",
          "data: {\"type\":\"ping\"}", "data: {\"type\":\"error\"}"},
         {"A"},
         QStringLiteral("Mất kết nối giữa chừng với Anthropic Claude: Claude API Error (stream): {\"type\":\"error\"}")},
        {AIProvider::claude,
         {"data: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\",\"message\":\"Quá tải\"}}"},
         {},
         QStringLiteral("Claude API Error (stream): Quá tải")},
        {AIProvider::claude,
         {"data: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"refusal\"}}"},
         {},
         QStringLiteral("Claude từ chối trả lời yêu cầu này vì chính sách an toàn.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.join(QStringLiteral(" | ")).toStdString());
        // Clears the requests of the case before, so the count of one below belongs to this case
        // alone.
        standIn().reset();
        nlohmann::json events = nlohmann::json::array();
        for (const QString& event : c.events)
            events.push_back(event.toStdString());
        standIn().answer({{{"events", events}}});

        const StreamOutcome outcome = stream(provider(c.provider, QStringLiteral("/v1")));

        EXPECT_EQ(outcome.seen, c.pieces);
        // Without an error this is nullopt, so a case without a failure text also requires that
        // the stream ended normally.
        EXPECT_EQ(outcome.error ? std::optional<QString>(outcome.error->message()) : std::nullopt, c.failure);
        const QList<StandInRequest> requests = standIn().requests();
        ASSERT_EQ(requests.size(), 1);
        // Gemini asks for a stream through the address, the other providers through a "stream"
        // field in the body.
        if (c.provider == AIProvider::gemini)
            EXPECT_EQ(requests[0].path, QStringLiteral("/v1/models/gemini-3.8-flash:streamGenerateContent?alt=sse"));
        else
            EXPECT_EQ(requests[0].json()["stream"], true);
    }
}

TEST_F(DirectAIClientChainTest, FailuresReachTheUserAsShortTexts)
{
    // The two lengths sit on either side of the limit: 119 characters are quoted after the status,
    // while 120 are replaced by a general text.
    const QString text119(119, u'x');
    const QString text120(120, u'x');
    struct Case {
        int status;
        QString body;
        QString contentType;
        QString failure;
    };
    const QString html = QStringLiteral("text/html");
    const QString plain = QStringLiteral("text/plain");
    const QString json = QStringLiteral("application/json");
    // A message inside a JSON error is shown trimmed and without the status. JSON without a
    // message is quoted as it came. The HTML pages are never quoted; the status picks their text.
    // A short plain body is quoted with its tags removed and its runs of white space joined, so
    // "<p>Lỗi   nội\n bộ</p>" becomes "Lỗi nội bộ". An empty body gives the text with the bare
    // status.
    const Case cases[] = {
        {429, QStringLiteral(R"({"error":{"message":"  Rate limit reached  "}})"), json, QStringLiteral("Rate limit reached")},
        {429, QStringLiteral("<html><body><h1>Too Many Requests</h1></body></html>"), html,
         QStringLiteral("Hạn ngạch AI tạm thời vượt quá giới hạn (Lỗi 429). Vui lòng thử lại sau.")},
        {401, QStringLiteral("<html>Unauthorized</html>"), html,
         QStringLiteral("Khóa API AI không hợp lệ hoặc chưa được ủy quyền (Lỗi 401).")},
        {401, QStringLiteral(R"({"error":{"code":"invalid_key"}})"), json,
         QStringLiteral(R"(Lỗi máy chủ (401): {"error":{"code":"invalid_key"}})")},
        {413, QStringLiteral("<html><center>413 Request Entity Too Large</center></html>"), html,
         QStringLiteral("Tệp gửi lên quá lớn so với giới hạn của máy chủ AI (Lỗi 413). Vui lòng thử lại với tệp hoặc "
                        "hình ảnh nhỏ hơn.")},
        {502, QStringLiteral("<html>502 Bad Gateway</html>"), html,
         QStringLiteral("Máy chủ AI tạm thời mất kết nối (Lỗi 502 Bad Gateway). Vui lòng thử lại sau ít phút.")},
        {504, QStringLiteral("<html>504 Gateway Time-out</html>"), html,
         QStringLiteral("Máy chủ AI phản hồi quá thời gian chờ (Lỗi 504 Gateway Timeout). Vui lòng thử lại.")},
        {500, QString(), plain, QStringLiteral("Lỗi máy chủ (500). Vui lòng thử lại sau.")},
        {500, text119, plain, QStringLiteral("Lỗi máy chủ (500): ") + text119},
        {500, text120, plain, QStringLiteral("Lỗi máy chủ AI (HTTP 500). Vui lòng thử lại sau.")},
        // The body is read in the character set its type names.
        {500, QStringLiteral("<p>Lỗi   nội\n bộ</p>"), QStringLiteral("text/plain; charset=utf-8"),
         QStringLiteral("Lỗi máy chủ (500): Lỗi nội bộ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body.toStdString());
        const nlohmann::json answer{{"status", c.status}, {"body", c.body.toStdString()},
                                    {"contentType", c.contentType.toStdString()}};
        // The same answer is queued twice, as the chat and the stream must both turn it into the
        // same text.
        standIn().answer({answer, answer});
        const AIConfig config = provider(AIProvider::deepseek, QStringLiteral("/v1"));

        EXPECT_EQ(chatFailure(config), c.failure);
        const StreamOutcome outcome = stream(config);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->message(), c.failure);
        EXPECT_FALSE(outcome.error->streamedPartially());
    }

    // A page where JSON was expected.
    standIn().answer({{{"body", "<html><body>Login</body></html>"}, {"contentType", "text/html"}}});
    EXPECT_EQ(chatFailure(provider(AIProvider::deepseek, QStringLiteral("/v1"))),
              QStringLiteral("Máy chủ AI phản hồi định dạng không hợp lệ hoặc tệp tin quá lớn. Vui lòng thử lại với "
                             "hình ảnh nhỏ gọn hơn."));
}

TEST_F(DirectAIClientChainTest, SilentProvidersRunOutOfTime)
{
    const AIConfig config = provider(AIProvider::deepseek, QStringLiteral("/v1"));

    // Each wait has its own limit: requestTimeout for a whole answer, streamOpenTimeout until a
    // stream's head arrives and streamIdleTimeout for silence within its body. Here the head never
    // comes, so the chat runs into the first.
    client.requestTimeout = std::chrono::milliseconds(300);
    standIn().answer({{{"stall", "head"}}});
    EXPECT_EQ(chatFailure(config), kTimedOut);

    // The same silence now meets a stream, and the opening limit ends it.
    client.streamOpenTimeout = std::chrono::milliseconds(300);
    standIn().answer({{{"stall", "head"}}});
    StreamOutcome outcome = stream(config);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message(), kTimedOut);
    EXPECT_FALSE(outcome.error->streamedPartially());

    // Only the silence after the piece runs out.
    client.streamOpenTimeout = kAwaitCeiling;
    client.streamIdleTimeout = kLiveSilence;
    standIn().answer({{{"pieces", {"Một"}}, {"stall", "body"}}});
    outcome = stream(config);
    EXPECT_EQ(outcome.seen, QStringList{QStringLiteral("Một")});
    ASSERT_TRUE(outcome.error);
    // After a piece the timeout counts as a lost connection, so its text follows that prefix and
    // the error is partial.
    EXPECT_EQ(outcome.error->message(), QStringLiteral("Mất kết nối giữa chừng với DeepSeek: ") + kTimedOut);
    EXPECT_TRUE(outcome.error->streamedPartially());
}

TEST_F(DirectAIClientChainTest, ASilentBodyBeforeAnyTextMovesToTheNextCandidate)
{
    client.streamIdleTimeout = kLiveSilence;
    // The first body stalls behind an error status and the second behind a good one. Neither may
    // hold up the chain, so the idle limit has to end the reading of an error body as well. The
    // third answer is the gateway's.
    standIn().answer({{{"status", 500}, {"events", nlohmann::json::array()}, {"stall", "body"}},
                      {{"events", nlohmann::json::array()}, {"stall", "body"}},
                      {{"text", "Cổng"}}});
    AIConfig config = primaryWithBackup();

    const StreamOutcome outcome = stream(config);

    // Two candidates failed, yet the notice comes once, because it waits for the candidate that
    // delivers a piece.
    EXPECT_EQ(outcome.seen, (QStringList{QStringLiteral("fallback"), QStringLiteral("Cổng")}));
    EXPECT_EQ(standIn().requests().size(), 3);
}

TEST_F(DirectAIClientChainTest, CancellingWhileTheHeadIsAwaitedAsksNoOtherCandidate)
{
    standIn().answer({{{"stall", "head"}}, {{"text", "không được hỏi"}}});
    const auto stream = client.chatStream(primaryWithBackup(), question());
    // A QCoro task starts running when it is called, not when it is awaited, so the request is
    // already under way when cancel is called.
    QCoro::Task<std::optional<QString>> pending = stream->next();
    // The first candidate's request is on its way; the head never comes.
    stream->cancel();

    // Cancelling is no failure: the pending piece resolves to nullopt without an exception, and so
    // does each later call to next.
    EXPECT_EQ(awaitTask(std::move(pending)), std::nullopt);
    EXPECT_EQ(awaitTask(stream->next()), std::nullopt);
    for (const StandInRequest& request : standIn().requests())
        EXPECT_EQ(request.path, QStringLiteral("/primary/v1/chat/completions"));
}

} // namespace
} // namespace tessaly::testing
