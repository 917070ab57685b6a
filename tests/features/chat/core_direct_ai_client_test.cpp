// The chat feature's AI client over the AI subsystem's, against the stand-in provider.
#include "features/chat/media_ai/core_direct_ai_client.h"
#include "core/utils/debug_console.h"
#include "features/chat/ai_tools/chat_ai_tools_controller.h"
#include "core/ai/ai_config_service.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QScopeGuard>
#include <QSignalSpy>

namespace tessaly::testing {
namespace {

using features::chat::AiCandidateChain;
using features::chat::AiFallback;
using features::chat::CoreDirectAIClient;

class CoreDirectAIClientTest : public AiStandInSuite {
protected:
    void SetUp() override
    {
        AiStandInSuite::SetUp();
        config.provider = core::AIProvider::deepseek;
        config.apiKey = QStringLiteral("sk-d");
        config.baseUrl = url(QStringLiteral("/deepseek/v1"));
        config.model = QStringLiteral("deepseek-chat");
        config.backups = {core::AIProviderBackup{.id = QStringLiteral("b"),
                                                 .name = QStringLiteral("Claude"),
                                                 .provider = core::AIProvider::claude,
                                                 .apiKey = QStringLiteral("sk-a"),
                                                 .baseUrl = url(QStringLiteral("/claude/v1"))}};
    }

    // What one stream left behind: text keeps the pieces that arrived before a failure, and
    // failure stays empty when the stream ended by itself.
    struct Read {
        QString text;
        std::optional<QString> failure;
        std::optional<AiFallback> fallback;
    };
    // Drains one stream to its end. A thrown error is turned into the text formatErrorFor() gives
    // for it, and the fallback is asked for afterwards in both cases, so a test can check all
    // three results together.
    Read read(const QList<features::chat::DirectAIMessage>& messages, AiCandidateChain chain)
    {
        const auto stream = chat.chatStream(messages, chain);
        Read result;
        try {
            // The condition tests the optional, not the string: an empty piece keeps the loop
            // going and only nullopt ends it.
            while (const std::optional<QString> piece = awaitTask(stream->next()))
                result.text += *piece;
        } catch (const std::exception& error) {
            result.failure = features::chat::DirectAIClient::formatErrorFor(error);
        }
        result.fallback = stream->fallback();
        return result;
    }

    static QList<features::chat::DirectAIMessage> withImage()
    {
        return {{QStringLiteral("user"), QStringLiteral("Ảnh gì?"), QStringList{QStringLiteral("/9j/4AAQ")}, {}}};
    }

    // Filled in SetUp(), when chat has already been constructed. That works because the lambda
    // below holds this and reads the member only when it is called, so a test can also change it
    // later.
    core::AIConfig config;
    // A copy: QCoro's Task moves from an lvalue that co_return names.
    CoreDirectAIClient chat{client, [this]() -> QCoro::Task<core::AIConfig> { co_return core::AIConfig(config); }};
};

TEST_F(CoreDirectAIClientTest, StreamsTheUsersConfigurationAndNamesTheProviderThatAnswered)
{
    // The answers are given out in the order listed: the 401 goes to DeepSeek, the pieces to the
    // backup. read() joins them as "Một" + " con mèo".
    standIn().answer({{{"status", 401}, {"body", ""}}, {{"pieces", {"Một", " con mèo"}}}});

    const Read answer = read({{QStringLiteral("user"), QStringLiteral("Xin chào"), std::nullopt, {}}},
                             AiCandidateChain::withBackups);

    EXPECT_EQ(answer.text, QStringLiteral("Một con mèo"));
    EXPECT_FALSE(answer.failure);
    // Asserted rather than expected, as the next two lines dereference it.
    ASSERT_TRUE(answer.fallback);
    EXPECT_EQ(answer.fallback->configuredProvider, QStringLiteral("DeepSeek"));
    // This is the provider's display name, not the name "Claude" that the backup carries in the
    // configuration.
    EXPECT_EQ(answer.fallback->answeringProvider, QStringLiteral("Anthropic Claude"));
}

TEST_F(CoreDirectAIClientTest, OnlyTheConfiguredProviderSeesContentOfAConfiguredOnlyRequest)
{
    // A text-only model with an image would otherwise ask the vision model first.
    standIn().answer({{{"status", 429}, {"body", "<html>Too Many</html>"}, {"contentType", "text/html"}}});

    const Read answer = read(withImage(), AiCandidateChain::configuredOnly);

    // The text is built from the status 429; nothing of the HTML body shows up in it.
    EXPECT_EQ(answer.failure, QStringLiteral("Hạn ngạch AI tạm thời vượt quá giới hạn (Lỗi 429). Vui lòng thử lại sau."));
    const QList<StandInRequest> requests = standIn().requests();
    // One request in total means that neither a vision model nor the Claude backup was given the
    // image. It is asserted because requests[0] needs an entry.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/deepseek/v1/chat/completions"));
}

// The room tools over this client: the same failure of the configured provider
// is answered by its backup in a clear room and ends the tool in an encrypted one.
TEST_F(CoreDirectAIClientTest, ARoomToolGetsTheBackupsAnswerOnlyInAClearRoom)
{
    // What one run must leave: the texts put into the composer, the snack bar texts, and the
    // request paths in the order they were asked.
    struct Row {
        bool encrypted;
        QStringList composer;
        QStringList told;
        QStringList paths;
    };
    const QString configured = QStringLiteral("/deepseek/v1/chat/completions");
    // In the clear room the 401 leads to a second request and a notice naming both providers. In
    // the encrypted room it ends the tool: one path, an untouched composer, and the provider's own
    // error message behind "Lỗi dịch: ".
    const Row rows[] = {
        {false,
         {QStringLiteral("Good morning, everyone.")},
         {QStringLiteral("↪ DeepSeek không phản hồi — đã trả lời bằng Anthropic Claude.")},
         {configured, QStringLiteral("/claude/v1/messages")}},
        {true, {}, {QStringLiteral("Lỗi dịch: Khóa DeepSeek không hợp lệ")}, {configured}},
    };
    // The tools controller is constructed without a client, so this one has to be registered
    // before it runs. The guard takes the registration back on every way out of the test, since
    // chat dies with the fixture.
    features::chat::DirectAIClient::setInstance(&chat);
    const auto unregister = qScopeGuard([] { features::chat::DirectAIClient::setInstance(nullptr); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.encrypted);
        // The paths compared at the end of the loop must be those of this row alone.
        standIn().reset();
        // Both rows are offered the same two answers, and the encrypted one must leave the second
        // unused. The pieces join to " Good morning, everyone. ", whose outer spaces are gone by
        // the time the text reaches the composer.
        standIn().answer({{{"status", 401}, {"json", {{"error", {{"message", "Khóa DeepSeek không hợp lệ"}}}}}},
                          {{"pieces", {" Good morning,", " everyone. "}}}});
        features::chat::ChatAiToolsController tools;
        tools.setRoomEncrypted(row.encrypted);
        tools.setComposerText(QStringLiteral("Chào buổi sáng cả nhà"));
        // A QSignalSpy records only what is emitted after its construction, so both have to exist
        // before the translation runs.
        QSignalSpy composer(&tools, &features::chat::ChatAiToolsController::composerTextRequested);
        QSignalSpy told(&tools, &features::chat::ChatAiToolsController::snackBarRequested);

        awaitTask(tools.runTranslation(QStringLiteral("English")));

        QStringList composed;
        for (const QList<QVariant>& signal : composer)
            composed << signal[0].toString();
        QStringList texts;
        for (const QList<QVariant>& signal : told)
            texts << signal[0].toString();
        // Joining compares number, order and wording in one step; for the encrypted row both sides
        // are the empty string.
        EXPECT_EQ(composed.join(u'\n').toStdString(), row.composer.join(u'\n').toStdString());
        EXPECT_EQ(texts.join(u'\n').toStdString(), row.told.join(u'\n').toStdString());
        // Has to hold after the failed run as well as after the successful one.
        EXPECT_FALSE(tools.loading());
        QStringList paths;
        for (const StandInRequest& request : standIn().requests())
            paths << request.path;
        EXPECT_EQ(paths.join(u' ').toStdString(), row.paths.join(u' ').toStdString());
    }
}

// The same failure of the configured provider: its backup fills the task in
// for a clear room; an encrypted room's message reaches nobody else.
TEST_F(CoreDirectAIClientTest, TaskExtractionReachesTheBackupsOnlyWithThem)
{
    struct Row {
        AiCandidateChain chain;
        std::optional<QString> title;
        QStringList paths;
    };
    const QString configured = QStringLiteral("/deepseek/v1/chat/completions");
    const Row rows[] = {
        {AiCandidateChain::withBackups, QStringLiteral("Họp dự án"), {configured, QStringLiteral("/claude/v1/messages")}},
        {AiCandidateChain::configuredOnly, std::nullopt, {configured}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.chain));
        standIn().reset();
        // The backup's answer is itself JSON in text form, from which the task's title is taken.
        standIn().answer({{{"status", 401}, {"body", ""}}, {{"text", R"({"title": "Họp dự án"})"}}});
        const core::DebugConsoleCapture console;

        const std::optional<core::MatrixTask> task = awaitTask(
            chat.extractTaskFromText(QStringLiteral("@an:hs"), QStringLiteral("Mai 9h họp dự án"), row.chain));

        // A missing task becomes nullopt instead of being dereferenced, so the row without a title
        // compares like the other one.
        EXPECT_EQ(task ? std::optional<QString>(task->title) : std::nullopt, row.title);
        QStringList paths;
        for (const StandInRequest& request : standIn().requests())
            paths << request.path;
        EXPECT_EQ(paths.join(u' ').toStdString(), row.paths.join(u' ').toStdString());
    }
}

TEST_F(CoreDirectAIClientTest, TranscriptionSendsTheRecordingToTheAudioModel)
{
    // One answer for two calls: the second call below must not need any.
    standIn().answer({{{"text", "  Xin chào cả nhà  "}}});

    // The spaces around the answered text are trimmed off the transcript.
    EXPECT_EQ(awaitTask(chat.transcribeAudio("OggS", QStringLiteral("audio/ogg"), AiCandidateChain::withBackups)),
              QStringLiteral("Xin chào cả nhà"));
    // An empty recording gives none before anything is sent, which is why the request count below
    // is still one.
    EXPECT_EQ(awaitTask(chat.transcribeAudio(QByteArray(), QStringLiteral("audio/ogg"), AiCandidateChain::withBackups)),
              std::nullopt);

    const QList<StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    // The default audio model is served by the gateway.
    EXPECT_EQ(requests[0].path, QStringLiteral("/gw/v1/chat/completions"));
    // The request carries the gateway's key, not the one configured for DeepSeek.
    EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer gw-test-key"));
    // ordered_json keeps the keys in the order they were sent. Plain json would sort them, and the
    // text comparison of dump() below would then fail.
    const nlohmann::ordered_json body = requests[0].json();
    EXPECT_EQ(body["model"], "ag/gemini-3.8-flash-high");
    // The third message holds the recording. Its data URL is made of the MIME type passed to the
    // call and the base64 form of the bytes "OggS".
    EXPECT_EQ(body["messages"][2].dump(),
              R"({"role":"user","content":[{"type":"text","text":"Hãy chép lại âm thanh này thành chữ:"},)"
              R"({"type":"file","file":{"filename":"voice_message.m4a","file_data":"data:audio/ogg;base64,T2dnUw=="}}]})");
}

// After a restart no AI screen has loaded the configuration yet: the recording
// still goes where the stored one says. From an encrypted room it reaches
// neither the gateway that serves the default audio model nor a backup.
TEST_F(CoreDirectAIClientTest, TranscriptionAfterAFreshStartFollowsTheStoredConfiguration)
{
    // sent lists each request as path and model, one per line, so a wrong model at the right
    // provider is noticed too.
    struct Row {
        AiCandidateChain chain;
        QString audioModel;
        std::optional<QString> transcript;
        std::string sent;
    };
    // The first row names an audio model of the configured provider. The second leaves it empty,
    // and the request then goes to the configured provider with its chat model, deepseek-chat.
    const Row rows[] = {
        {AiCandidateChain::withBackups, QStringLiteral("deepseek-audio"), QStringLiteral("Xin chào"),
         "/deepseek/v1/chat/completions deepseek-audio"},
        {AiCandidateChain::configuredOnly, QString(), std::nullopt, "/deepseek/v1/chat/completions deepseek-chat"},
    };
    // Preferences and secure storage outlive both services made in the loop, so what the first one
    // saves is there for the restarted one to find.
    const TemporaryPreferences preferences;
    InMemorySecureStorage secure;
    const auto signedIn = [] { return std::optional<QString>(QStringLiteral("@an:hs1.example")); };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.chain));
        standIn().reset();
        // The configured provider answers the clear room and turns the encrypted
        // one down; a second answer waits for anyone asked after it.
        const nlohmann::json first =
            row.transcript ? nlohmann::json{{"text", "Xin chào"}} : nlohmann::json{{"status", 401}, {"body", ""}};
        standIn().answer({first, {{"text", "Xin chào"}}});
        config.audioModel = row.audioModel;
        // The saving service is a temporary that lives to the end of this statement; awaitTask()
        // finishes the save within it.
        awaitTask(core::AIConfigService(core::SecureDraftKeys(secure), signedIn).saveConfig(config));
        // Nothing tells this service to load before the transcription asks for currentConfig(),
        // which therefore has to come up with the stored values itself.
        core::AIConfigService restarted(core::SecureDraftKeys(secure), signedIn);
        CoreDirectAIClient afterRestart{client, [&restarted] { return restarted.currentConfig(); }};
        const core::DebugConsoleCapture console;

        EXPECT_EQ(awaitTask(afterRestart.transcribeAudio("OggS", QStringLiteral("audio/ogg"), row.chain)),
                  row.transcript);

        QStringList sent;
        for (const StandInRequest& request : standIn().requests())
            sent << request.path + u' ' + QString::fromStdString(request.json()["model"].get<std::string>());
        EXPECT_EQ(sent.join(u'\n').toStdString(), row.sent);
    }
}

TEST_F(CoreDirectAIClientTest, TranscriptionGivesNoneForSilenceAndFailures)
{
    // The first answer is only whitespace, which trims to nothing and counts as no transcript. The
    // second is a failure, which must end in the same result.
    standIn().answer({{{"text", "  \n "}}, {{"status", 401}, {"body", ""}}});
    const core::DebugConsoleCapture console;

    EXPECT_EQ(awaitTask(chat.transcribeAudio("OggS", QStringLiteral("audio/ogg"), AiCandidateChain::withBackups)),
              std::nullopt);
    EXPECT_EQ(awaitTask(chat.transcribeAudio("OggS", QStringLiteral("audio/ogg"), AiCandidateChain::configuredOnly)),
              std::nullopt);
    // The caller gets only nullopt for a failure, so the reason can be seen nowhere but in the
    // console.
    EXPECT_TRUE(console.contains(QStringLiteral("transcribeAudio error: Lỗi máy chủ (401). Vui lòng thử lại sau.")));
    // The audio model once each time: no repeat, no backup.
    EXPECT_EQ(standIn().requests().size(), 2);
}

TEST_F(CoreDirectAIClientTest, ACancelledStreamSendsNothing)
{
    const auto stream = chat.chatStream(withImage(), AiCandidateChain::withBackups);
    // Cancelling comes before the first next(), which then ends like a finished stream, with
    // nullopt and no exception.
    stream->cancel();

    EXPECT_EQ(awaitTask(stream->next()), std::nullopt);
    EXPECT_TRUE(standIn().requests().isEmpty());
}

} // namespace
} // namespace tessaly::testing
