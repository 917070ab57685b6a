// Usage events of the AI client's requests, as the stand-in provider answers them.
#include "tests/core/ai/ai_stand_in_fixture.h"

#include "core/ai/ai_usage_recording_client.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/ai_usage_service.h"
#include "tests/core/temporary_preferences.h"

#include <stdexcept>

namespace tessaly::testing {
namespace {

using core::AIConfig;
using core::AIFeature;
using core::AIProvider;
using core::AIUsageEvent;
using core::AIUsageOutcome;
using core::AIUsageScope;

const QString kUser = QStringLiteral("@an:hs1.example");

// Rounds up at four characters a token: 21 characters give (21 + 3) / 4 = 6, 8 give 2 and 0 gives
// 0.
qint64 quarter(qint64 chars)
{
    return (chars + 3) / 4;
}

// Fails every request the way a broken connection does, naming the address.
class RefusingHttpClient : public core::AiHttpClient {
public:
    QCoro::Task<std::unique_ptr<core::AiStreamedResponse>> send(core::AiHttpRequest request) override
    {
        throw std::runtime_error("Error transferring " + request.url.toString().toStdString() + " - refused");
        // Never reached, but co_return makes send() a coroutine: the exception is kept in the
        // returned task and thrown where that task is awaited. Without it the throw would leave
        // send() before a task exists.
        co_return std::unique_ptr<core::AiStreamedResponse>();
    }
};

class AIUsageRecordingTest : public AiStandInTest {
protected:
    void SetUp() override
    {
        AiStandInTest::SetUp();
        recorded.requestTimeout = kAwaitCeiling;
        recorded.streamOpenTimeout = kAwaitCeiling;
        recorded.streamIdleTimeout = kAwaitCeiling;
    }

    QList<AIUsageEvent> events() { return awaitTask(usage.load(kUser)); }
    // A wrong count is reported without stopping the test, since a function that returns a value
    // cannot use ASSERT. With an empty log value(0) gives a default event, so the caller's checks
    // fail instead of reading out of range.
    AIUsageEvent onlyEvent()
    {
        const QList<AIUsageEvent> all = events();
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
    std::shared_ptr<core::AiChatStream> streamOf(const AIConfig& config)
    {
        return recorded.chatStream(config, question());
    }
    // The list only satisfies drain(); callers read the pieces from the outcome's own seen.
    StreamOutcome drained(const std::shared_ptr<core::AiChatStream>& stream)
    {
        QStringList seen;
        return drain(stream, seen);
    }
    // Gives the message of a refused request, or nullopt if the chat succeeds. Exceptions of other
    // types pass through and fail the test.
    std::optional<QString> failure(const AIConfig& config)
    {
        try {
            awaitTask(recorded.chat(config, question()));
            return std::nullopt;
        } catch (const core::AiRequestException& error) {
            return error.message();
        }
    }
    // The input estimate of the one request the stand-in received.
    qint64 estimateOfTheRequest()
    {
        const QList<StandInRequest> requests = standIn().requests();
        EXPECT_EQ(requests.size(), 1);
        // The body is decoded first, so the size is in UTF-16 units and not bytes: a Vietnamese
        // letter that takes three bytes in UTF-8 counts as one.
        return quarter(QString::fromUtf8(requests.value(0).body).size());
    }

    // The stand-in is no gateway here: requests are named by the provider settings each test points at it.
    EnvironmentScope elsewhereGateway{"TESSALY_AI_GATEWAY_URL", "https://gateway.test/v1"};
    // The order of these members matters: the recording client keeps the plain address of usage,
    // so usage is built before it and destroyed after it.
    TemporaryPreferences preferences;
    core::AIUsageService usage;
    // The recording client asks for the user through a lambda that reads this member, so a test
    // can change it after the client is built.
    std::optional<QString> signedIn = kUser;
    std::shared_ptr<core::AIUsageRecordingClient> recording = std::make_shared<core::AIUsageRecordingClient>(
        std::make_shared<core::NetworkAiHttpClient>(), &usage, [this] { return signedIn; });
    core::DirectAIClient recorded{recording};
};

// The counts 12 and 7 have to come from the provider's report: an estimate of the 8 characters of
// "Xin chào" would give 2 output tokens. Each provider runs both one-shot and streamed, since the
// two forms carry the report in different places.
TEST_F(AIUsageRecordingTest, EachProvidersUsageReportGivesTheCounts)
{
    struct Case {
        const char* name;
        AIProvider provider;
        const char* setting;
        const char* providerId;
        bool streamed;
    };
    const Case cases[] = {
        {"OpenAI one-shot usage", AIProvider::openai, "TESSALY_AI_OPENAI_URL", "openai", false},
        {"OpenAI usage in the last chunk before [DONE]", AIProvider::openai, "TESSALY_AI_OPENAI_URL", "openai", true},
        {"Anthropic one-shot usage", AIProvider::claude, "TESSALY_AI_ANTHROPIC_URL", "claude", false},
        {"Anthropic message_start and message_delta", AIProvider::claude, "TESSALY_AI_ANTHROPIC_URL", "claude", true},
        {"Gemini usageMetadata", AIProvider::gemini, "TESSALY_AI_GEMINI_URL", "gemini", false},
        {"Gemini usageMetadata of each event", AIProvider::gemini, "TESSALY_AI_GEMINI_URL", "gemini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover answers, requests or events of the previous case would break the check for a
        // single event.
        standIn().reset();
        awaitTask(usage.clear(kUser));
        const EnvironmentScope providerHost(c.setting, url(QStringLiteral("/v1")).toUtf8());
        const AIConfig config = provider(c.provider, QStringLiteral("/v1"));
        standIn().answer({{{"pieces", {"Xin", " chào"}}}});

        if (c.streamed)
            EXPECT_EQ(drained(streamOf(config)).seen, (QStringList{QStringLiteral("Xin"), QStringLiteral(" chào")}));
        else
            EXPECT_EQ(awaitTask(recorded.chat(config, question())), QStringLiteral("Xin chào"));

        const AIUsageEvent event = onlyEvent();
        EXPECT_EQ(event.provider, QLatin1String(c.providerId));
        EXPECT_EQ(event.model, core::defaultModel(c.provider));
        // No usage scope is open here, and an untagged request is filed under other.
        EXPECT_EQ(event.feature, AIFeature::other);
        EXPECT_EQ(event.outcome, AIUsageOutcome::success);
        EXPECT_EQ(event.statusCode, 200);
        EXPECT_EQ(event.errorSnippet, std::nullopt);
        EXPECT_EQ(event.inputTokens, 12);
        EXPECT_EQ(event.outputTokens, 7);
        EXPECT_FALSE(event.estimated);
        EXPECT_GE(event.latencyMs, 0);
    }
}

// A report with both counts 0 is treated like no report. With an input count alone, that count is
// kept, the output is still worked out from the text, and the event is not marked as estimated.
TEST_F(AIUsageRecordingTest, WithoutAFullReportTheMissingCountsAreEstimatedFromCharacters)
{
    // 21 characters of answer text: 6 tokens.
    const nlohmann::json message = {{"role", "assistant"}, {"content", "abcdefghijklmnopqrstu"}};
    struct Case {
        const char* name;
        nlohmann::json usage;
        // Empty when the input count is expected to be the estimate of the request body.
        std::optional<qint64> input;
        bool estimated;
    };
    const Case cases[] = {
        {"no usage", nullptr, std::nullopt, true},
        {"both counts 0", {{"prompt_tokens", 0}, {"completion_tokens", 0}}, std::nullopt, true},
        {"only an input count", {{"prompt_tokens", 15}}, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        awaitTask(usage.clear(kUser));
        nlohmann::json body = {{"choices", {{{"index", 0}, {"message", message}}}}};
        // A null usage leaves the key out of the answer altogether, rather than sending it as
        // null.
        if (!c.usage.is_null())
            body["usage"] = c.usage;
        standIn().answer({{{"json", body}}});

        awaitTask(recorded.chat(provider(AIProvider::custom, QStringLiteral("/v1")), question()));

        const AIUsageEvent event = onlyEvent();
        EXPECT_EQ(event.provider, QStringLiteral("custom"));
        // The argument of value_or() is evaluated even when c.input is set, so every case also
        // checks that exactly one request was sent.
        EXPECT_EQ(event.inputTokens, c.input.value_or(estimateOfTheRequest()));
        EXPECT_EQ(event.outputTokens, 6);
        EXPECT_EQ(event.estimated, c.estimated);
    }
}

// Only the base64 data is left out of the estimate; the "data:application/pdf;base64," prefix and
// the rest of the body still count. Here the 300 characters of data would otherwise add 75 tokens.
TEST_F(AIUsageRecordingTest, InlineFilesDoNotCountAsPromptText)
{
    const QString run(300, u'A');
    standIn().answer({{{"json", {{"choices", {{{"message", {{"content", "ok"}}}}}}}}}});
    QList<core::DirectAIMessage> messages = question();
    messages[0].files = QStringList{QStringLiteral("data:application/pdf;base64,") + run};

    awaitTask(recorded.chat(provider(AIProvider::custom, QStringLiteral("/v1")), messages));

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    const QString sent = QString::fromUtf8(requests[0].body);
    // Shows that the file went out unchanged in the body. The subtraction below means nothing
    // unless the whole run is in there.
    ASSERT_TRUE(sent.contains(run));
    EXPECT_EQ(onlyEvent().inputTokens, quarter(sent.size() - run.size()));
}

// An image answer has no text, so its size in bytes is divided by four: 40000 bytes give 10000
// output tokens.
TEST_F(AIUsageRecordingTest, AnImageAnswerCountsItsBytesAndAFormItsModelAndPromptFields)
{
    // The file part is called "image" but its file name contains "prompt", so a search for that
    // word alone would pick up the wrong part. Its 5000 bytes would add 1250 tokens if they were
    // counted.
    const QByteArray form = "--b0undary\r\n"
                            "Content-Disposition: form-data; name=\"model\"\r\n\r\n"
                            "gpt-image-1\r\n"
                            "--b0undary\r\n"
                            "Content-Disposition: form-data; name=\"prompt\"\r\n\r\n"
                            "Vẽ một con mèo\r\n"
                            "--b0undary\r\n"
                            "Content-Disposition: form-data; name=\"image\"; filename=\"prompt.png\"\r\n"
                            "Content-Type: image/png\r\n\r\n"
                            + QByteArray(5000, 'Q') + "\r\n--b0undary--\r\n";
    struct Case {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        QString model;
        qint64 input;
    };
    const QByteArray json = R"({"model":"dall-e-3","prompt":"abcd"})";
    // A JSON body counts as a whole, names and model included: 36 characters give 9 tokens. Of the
    // form only the prompt text counts, in characters: 14 give 4, while its 19 UTF-8 bytes would
    // give 5.
    const Case cases[] = {
        {"JSON request", "application/json", json, QStringLiteral("dall-e-3"), quarter(json.size())},
        // "Vẽ một con mèo" is 14 characters; the attached file is left out.
        {"multipart form", "multipart/form-data; boundary=b0undary", form, QStringLiteral("gpt-image-1"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        awaitTask(usage.clear(kUser));
        standIn().answer({{{"body", std::string(40000, 'x')}, {"contentType", "image/png"}}});
        core::AiHttpRequest request{.url = QUrl(url(QStringLiteral("/v1/images/edits"))),
                                    .headers = {{"Content-Type", c.contentType}},
                                    .body = c.body};

        EXPECT_EQ(awaitTask(recorded.post(std::move(request))).body.size(), 40000);

        const AIUsageEvent event = onlyEvent();
        EXPECT_EQ(event.model, c.model);
        EXPECT_EQ(event.inputTokens, c.input);
        EXPECT_EQ(event.outputTokens, 10000);
        EXPECT_TRUE(event.estimated);
    }
}

// The snippet is the start of the body, with the surrounding white space removed, cut after 160
// characters and closed with an ellipsis. The message has 19 + 200 = 219 characters, so 141 of the
// z's remain. The error text does not count as output.
TEST_F(AIUsageRecordingTest, AnErrorStatusRecordsTheTailOfItsBody)
{
    const QString message = QStringLiteral("Quá nhiều yêu cầu, ") + QString(200, u'z');
    standIn().answer({{{"status", 429}, {"body", ("  " + message + "\n").toStdString()},
                       {"contentType", "application/json"}}});

    EXPECT_TRUE(failure(provider(AIProvider::custom, QStringLiteral("/v1"))));

    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.outcome, AIUsageOutcome::error);
    EXPECT_EQ(event.statusCode, 429);
    EXPECT_EQ(event.errorSnippet, message.left(160) + QChar(0x2026));
    EXPECT_EQ(event.inputTokens, estimateOfTheRequest());
    EXPECT_EQ(event.outputTokens, 0);
    EXPECT_TRUE(event.estimated);
}

TEST_F(AIUsageRecordingTest, ARequestWithoutAnAnswerRecordsAnErrorWithoutStatus)
{
    AIConfig config = provider(AIProvider::custom, QString());
    // Nothing is expected to listen on this port, so the connection fails before a status arrives.
    // The prompt was still prepared, which is why an input estimate above 0 is expected.
    config.baseUrl = QStringLiteral("http://127.0.0.1:1/v1");

    EXPECT_TRUE(failure(config));

    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.outcome, AIUsageOutcome::error);
    EXPECT_EQ(event.statusCode, std::nullopt);
    ASSERT_TRUE(event.errorSnippet);
    EXPECT_FALSE(event.errorSnippet->isEmpty());
    EXPECT_GT(event.inputTokens, 0);
    EXPECT_EQ(event.outputTokens, 0);
    EXPECT_TRUE(event.estimated);
}

TEST_F(AIUsageRecordingTest, ACancelledStreamRecordsOneCancelledEvent)
{
    // The answer stalls after its first piece, so the stream is still open when it is cancelled.
    standIn().answer({{{"pieces", {"Một"}}, {"stall", "body"}}});
    const auto stream = streamOf(provider(AIProvider::custom, QStringLiteral("/v1")));

    // The piece has to be read before cancelling: that fixes the status at 200 and gives the event
    // some output. Its 3 characters round up to 1 token.
    EXPECT_EQ(awaitTask(stream->next()), QStringLiteral("Một"));
    stream->cancel();

    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.outcome, AIUsageOutcome::cancelled);
    EXPECT_EQ(event.statusCode, 200);
    EXPECT_TRUE(event.estimated);
    EXPECT_GT(event.outputTokens, 0) << "the piece that arrived counts";
}

TEST_F(AIUsageRecordingTest, ABodyBrokenOffRecordsAnErrorWithWhatArrived)
{
    // The connection is cut after the first of two pieces. The status stays 200, so only the
    // outcome tells this event from a completed answer.
    standIn().answer({{{"pieces", {"Một", " hai"}}, {"cutAfter", 1}}});

    const StreamOutcome outcome = drained(streamOf(provider(AIProvider::custom, QStringLiteral("/v1"))));

    EXPECT_EQ(outcome.seen, QStringList{QStringLiteral("Một")});
    EXPECT_TRUE(outcome.error);
    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.outcome, AIUsageOutcome::error);
    EXPECT_EQ(event.statusCode, 200);
    EXPECT_TRUE(event.errorSnippet && !event.errorSnippet->isEmpty());
    EXPECT_GT(event.outputTokens, 0) << "the piece that arrived counts";
}

TEST_F(AIUsageRecordingTest, CancellingBeforeTheAnswerRecordsACancelledEventWithoutStatus)
{
    // Cancelled before the event loop even connects: the stand-in never sees it.
    const auto waiting = streamOf(provider(AIProvider::custom, QStringLiteral("/v1")));
    // Calling next() starts the request, as a QCoro task runs at once up to its first suspension.
    // Without this call there would be no request to cancel and nothing to record.
    QCoro::Task<std::optional<QString>> first = waiting->next();
    waiting->cancel();

    // A cancelled read ends with nullopt, like the end of a stream, and not with an exception.
    EXPECT_EQ(awaitTask(std::move(first)), std::nullopt);
    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.outcome, AIUsageOutcome::cancelled);
    EXPECT_EQ(event.statusCode, std::nullopt);
}

TEST_F(AIUsageRecordingTest, CancellingAfterTheEndAddsNothing)
{
    standIn().answer({{{"pieces", {"Xong"}}}});
    const auto ended = streamOf(provider(AIProvider::custom, QStringLiteral("/v1")));
    EXPECT_FALSE(drained(ended).error);
    // The event was already written when the stream ended; a late cancel must neither add a second
    // one nor change its outcome.
    ended->cancel();
    EXPECT_EQ(onlyEvent().outcome, AIUsageOutcome::success);
}

TEST_F(AIUsageRecordingTest, NestedScopesTagTheirRequestsAndTheInnerOneWins)
{
    const AIConfig config = provider(AIProvider::custom, QStringLiteral("/v1"));
    auto ask = [&] { return recorded.chat(config, question()); };
    const std::pair<const char*, std::function<QCoro::Task<QString>()>> cases[] = {
        {"outside every scope", ask},
        {"one scope", [&] { return AIUsageScope::run(AIFeature::imageEdit, ask); }},
        {"inner scope", [&] {
             return AIUsageScope::run(AIFeature::imageEdit, [&] { return AIUsageScope::run(AIFeature::social, ask); });
         }},
        {"after the inner scope closed", [&] {
             // The inner scope opens and closes around a lambda that sends nothing. The request
             // after it has to carry the outer tag again, so closing a scope restores the previous
             // tag instead of clearing it.
             return AIUsageScope::run(AIFeature::imageEdit, [&] {
                 AIUsageScope::run(AIFeature::social, [] { return 0; });
                 return ask();
             });
         }},
    };
    for (const auto& [name, request] : cases) {
        standIn().answer({{{"text", "ok"}}});
        // The task is awaited after its scope has returned, so the tag has to be taken when the
        // request is made and not when it finishes.
        awaitTask(request());
        EXPECT_EQ(AIUsageScope::current(), std::nullopt) << name;
    }

    QList<AIFeature> features;
    // The log is not cleared between the cases, so it holds their four events in the order they
    // were sent.
    for (const AIUsageEvent& event : events())
        features.append(event.feature);
    EXPECT_EQ(features,
              (QList<AIFeature>{AIFeature::other, AIFeature::imageEdit, AIFeature::social, AIFeature::imageEdit}));
}

TEST_F(AIUsageRecordingTest, ARefusedPrimaryAndAnAnsweringBackupLeaveAnErrorAndASuccessUnderTheCallersTag)
{
    const EnvironmentScope primaryHost("TESSALY_AI_DEEPSEEK_URL", url(QStringLiteral("/primary/v1")).toUtf8());
    QString backupUrl = url(QStringLiteral("/backup/v1"));
    backupUrl.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    const EnvironmentScope backupHost("TESSALY_AI_ANTHROPIC_URL", backupUrl.toUtf8());
    AIConfig config = provider(AIProvider::deepseek, QStringLiteral("/primary/v1"));
    config.enableAutoFallback = true;
    config.backups = {core::AIProviderBackup{.id = QStringLiteral("b1"),
                                             .name = QStringLiteral("Dự phòng"),
                                             .provider = AIProvider::claude,
                                             .apiKey = QStringLiteral("sk-ant"),
                                             .baseUrl = backupUrl}};
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "one-shot");
        standIn().reset();
        awaitTask(usage.clear(kUser));
        // Answers are used up in order: the primary gets the 401 and the backup the two pieces.
        standIn().answer({{{"status", 401}, {"json", {{"error", {{"message", "Invalid key"}}}}}},
                          {{"pieces", {"Dự", " phòng"}}}});

        if (streamed) {
            // A stream sends its requests only while it is read, after this call has returned. The
            // tag therefore has to stay with the stream, which is what stream() is used for here.
            const auto stream =
                AIUsageScope::stream(AIFeature::compose, [&] { return recorded.chatStream(config, question()); });
            EXPECT_FALSE(drained(stream).error);
        } else {
            EXPECT_EQ(awaitTask(AIUsageScope::run(AIFeature::compose,
                                                  [&] { return recorded.chat(config, question()); })),
                      QStringLiteral("Dự phòng"));
        }

        const QList<AIUsageEvent> log = events();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0].provider, QStringLiteral("deepseek"));
        EXPECT_EQ(log[0].outcome, AIUsageOutcome::error);
        EXPECT_EQ(log[0].statusCode, 401);
        EXPECT_TRUE(log[0].errorSnippet && log[0].errorSnippet->contains(QStringLiteral("Invalid key")))
            << log[0].errorSnippet.value_or(QString()).toStdString();
        EXPECT_EQ(log[1].provider, QStringLiteral("claude"));
        EXPECT_EQ(log[1].outcome, AIUsageOutcome::success);
        EXPECT_EQ(log[1].statusCode, 200);
        // The backup's reported count; the 8 characters of its answer would be estimated as 2.
        EXPECT_EQ(log[1].outputTokens, 7);
        for (const AIUsageEvent& event : log)
            EXPECT_EQ(event.feature, AIFeature::compose) << "also the backup, asked after a suspension";
    }
}

TEST_F(AIUsageRecordingTest, AStreamNeverReadSendsAndRecordsNothing)
{
    {
        // The inner block destroys the stream before the checks, so this also covers a stream
        // dropped without being read or cancelled.
        const auto unread = AIUsageScope::stream(AIFeature::compose, [&] {
            return recorded.chatStream(provider(AIProvider::custom, QStringLiteral("/v1")), question());
        });
    }
    EXPECT_TRUE(events().isEmpty());
    EXPECT_TRUE(standIn().requests().isEmpty());
}

TEST_F(AIUsageRecordingTest, NoKeyReachesAnEvent)
{
    const QString key = QStringLiteral("sk-secret-0123456789");
    for (const AIProvider kind : {AIProvider::openai, AIProvider::claude, AIProvider::gemini}) {
        SCOPED_TRACE(core::providerName(kind).toStdString());
        standIn().reset();
        awaitTask(usage.clear(kUser));
        // The provider repeats the key in its error text, which would otherwise go into the stored
        // snippet word for word.
        standIn().answer({{{"status", 401}, {"body", ("Invalid API key: " + key).toStdString()}}});

        EXPECT_TRUE(failure(provider(kind, QStringLiteral("/v1"), key)));

        const AIUsageEvent event = onlyEvent();
        EXPECT_EQ(event.errorSnippet, QStringLiteral("Invalid API key: <redacted>"));
    }

    awaitTask(usage.clear(kUser));
    // A second client over the same log, whose connection error quotes the full address, including
    // the key in its query.
    core::DirectAIClient refused{std::make_shared<core::AIUsageRecordingClient>(
        std::make_shared<RefusingHttpClient>(), &usage, [this] { return signedIn; })};
    // This request has no settings, headers or body, so provider and model can only come from the
    // address: the host gives gemini, and the part between "models/" and the colon gives
    // gemini-pro.
    core::AiHttpRequest request{.url = QUrl(QStringLiteral("https://generativelanguage.googleapis.com/v1beta/models/"
                                                           "gemini-pro:generateContent?alt=sse&key=AIza-secret/+1"))};
    EXPECT_THROW(awaitTask(refused.post(std::move(request))), std::runtime_error);
    const AIUsageEvent event = onlyEvent();
    EXPECT_EQ(event.provider, QStringLiteral("gemini"));
    EXPECT_EQ(event.model, QStringLiteral("gemini-pro"));
    ASSERT_TRUE(event.errorSnippet);
    EXPECT_FALSE(event.errorSnippet->contains(QStringLiteral("AIza-secret"))) << event.errorSnippet->toStdString();
}

TEST_F(AIUsageRecordingTest, WithoutASignedInUserNothingIsRecorded)
{
    // A missing user and an empty user name both count as nobody. The chat itself must still be
    // answered.
    for (const std::optional<QString>& nobody : {std::optional<QString>(), std::optional<QString>(QString())}) {
        signedIn = nobody;
        standIn().answer({{{"text", "ok"}}});
        EXPECT_EQ(awaitTask(recorded.chat(provider(AIProvider::custom, QStringLiteral("/v1")), question())),
                  QStringLiteral("ok"));
    }
    EXPECT_TRUE(events().isEmpty());
}

} // namespace
} // namespace tessaly::testing
