// Smart compose: the prompt line by line, and the generation against the
// stand-in provider over loopback with its phases, stop and fallback.
#include "features/ai/compose/smart_compose_controller.h"

#include "tests/core/ai/ai_stand_in_fixture.h"
#include "core/ai/ai_usage_recording_client.h"
#include "core/ai/ai_usage_service.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>

namespace tessaly::features::ai {
namespace {

using core::AILength;
using core::AITone;
using namespace Qt::StringLiterals;

// Each rule line ends in a line break, so the "\n" that the cases put before the key points makes
// a blank line.
const QString kRules =
    u"Không bịa thêm số liệu, tên người hay cam kết không có trong ý chính; chỗ thiếu thông tin thì để trong ngoặc vuông, ví dụ [ngày].\n"
    "Chỉ trả về đúng văn bản đã soạn, không giải thích, không bọc trong khối mã.\n"_s;

TEST(ComposeRequestTest, BuildsThePromptLineByLine)
{
    const QString head = u"Viết bằng tiếng Việt chuẩn, đúng chính tả, sẵn sàng để gửi.\n"_s;
    struct Case {
        const char* name;
        ComposeRequest request;
        QString prompt;
    };
    // The order is kind, language, tone, length, recipient, rules, key points. Automatic tone or
    // length adds no line, and neither does a recipient of spaces only. "  anh Nam " appears as
    // "anh Nam", and the key points are trimmed the same way.
    const QList<Case> cases{
        {"automatic style, no recipient",
         {ComposeKind::message, AITone::auto_, AILength::auto_, u"nhắc nộp số liệu"_s, u"   "_s},
         u"Hãy soạn một tin nhắn chat gửi đồng nghiệp: ngắn, rõ ý, không cần lời chào trang trọng.\n"_s + head
             + kRules + u"\nÝ chính cần truyền đạt:\nnhắc nộp số liệu"_s},
        {"tone, length and a trimmed recipient",
         {ComposeKind::email, AITone::formal, AILength::short_, u"xin nghỉ"_s, u"  anh Nam "_s},
         u"Hãy soạn một email công việc hoàn chỉnh: dòng \"Tiêu đề: ...\" ở đầu, lời chào, nội dung, lời kết và chỗ ký tên.\n"_s
             + head + u"Dùng giọng điệu trang trọng, chuẩn mực như văn bản hành chính.\n"
                      "Độ dài: trả lời ngắn gọn, khoảng 2–4 câu.\nNgười nhận: anh Nam.\n"_s
             + kRules + u"\nÝ chính cần truyền đạt:\nxin nghỉ"_s},
        {"length alone",
         {ComposeKind::minutes, AITone::auto_, AILength::detailed, u"  chốt ngày 15/12  "_s, {}},
         u"Hãy soạn một biên bản họp: thông tin cuộc họp, nội dung thảo luận, quyết định đã chốt, bảng việc cần làm (người phụ trách, hạn).\n"_s
             + head + u"Độ dài: trả lời chi tiết, đầy đủ, có thể chia mục.\n"_s + kRules
             + u"\nÝ chính cần truyền đạt:\nchốt ngày 15/12"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request.buildPrompt(), c.prompt) << c.name;
}

class SmartComposeTest : public testing::AiStandInSuite {
protected:
    SmartComposeTest()
    {
        config.provider = core::AIProvider::openai;
        config.apiKey = u"sk-test"_s;
        config.baseUrl = url(u"/v1"_s);
        config.model = u"gpt-4o"_s;
        // Off by default so that a failed answer ends the generation instead of going on to a
        // backup; the fallback test turns it on.
        config.enableAutoFallback = false;
        // The style is given only as part of the system prompt's text, so the defaults the
        // controller shows have to be recovered from there.
        config.systemPrompt = core::AIResponseStyle{AITone::formal, AILength::short_}.applyTo(u"P"_s);
    }

    // A test may pass its own client, which must outlive the controller; with null the suite's
    // client is used.
    std::unique_ptr<SmartComposeController> make(core::DirectAIClient* asked = nullptr)
    {
        // The callback captures the fixture and returns config as it is at that moment, so a later
        // change still reaches an existing controller. The controller must not outlive the test.
        return std::make_unique<SmartComposeController>(
            SmartComposeDeps{.config = [this] { return config; },
                             .loaded = []() -> QCoro::Task<void> { co_return; },
                             .client = asked ? asked : &client},
            nullptr);
    }

    // Starts a generation and waits until its stream has ended.
    void generate(SmartComposeController& compose)
    {
        bool ended = false;
        // Connected before the start, so that a generation that ends at once is not missed.
        QObject::connect(&compose, &SmartComposeController::finished, [&] { ended = true; });
        compose.generate();
        ASSERT_TRUE(testing::runUntil([&] { return ended; }));
    }

    core::AIConfig config;
};

TEST_F(SmartComposeTest, TheConfiguredStyleIsTheDefaultUntilAChipOverridesIt)
{
    auto compose = make();
    EXPECT_EQ(compose->tone(), u"formal"_s);
    EXPECT_EQ(compose->length(), u"short"_s);
    // Choosing "auto" is a choice of its own: it yields auto_ and does not fall back to the
    // configured formal style.
    compose->chooseTone(u"auto"_s);
    compose->chooseLength(u"auto"_s);
    EXPECT_EQ(compose->request().tone, AITone::auto_);
    EXPECT_EQ(compose->request().length, AILength::auto_);
    // The tone line opens with "Dùng ", so its absence shows that no tone is asked for.
    EXPECT_FALSE(compose->request().buildPrompt().contains(u"Dùng "_s));
}

TEST_F(SmartComposeTest, StreamsIntoTheResultAndSendsTheOnePromptMessage)
{
    // The outer list has one entry per expected request; the pieces of an entry arrive as separate
    // parts of one stream.
    standIn().answer({{{"pieces", {"Tiêu đề: Nghỉ", " phép\n", "Kính gửi anh  "}}}});
    auto compose = make();
    compose->setProperty("brief", u"  xin nghỉ thứ Sáu "_s);
    QStringList shown;
    QObject::connect(compose.get(), &SmartComposeController::resultChanged, [&] { shown << compose->result(); });
    // Taken before the start, to be compared with what the provider received.
    const QString prompt = compose->request().buildPrompt();

    generate(*compose);

    EXPECT_EQ(compose->phase(), u"done"_s);
    EXPECT_EQ(compose->result(), u"Tiêu đề: Nghỉ phép\nKính gửi anh"_s);
    // Three pieces give three growing values, and the final trim gives a fourth because it drops
    // the two trailing spaces.
    EXPECT_EQ(shown, (QStringList{u"Tiêu đề: Nghỉ"_s, u"Tiêu đề: Nghỉ phép\n"_s,
                                  u"Tiêu đề: Nghỉ phép\nKính gửi anh  "_s, u"Tiêu đề: Nghỉ phép\nKính gửi anh"_s}))
        << "the pieces untrimmed while streaming, then the trimmed whole";
    const QList<testing::StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    const nlohmann::ordered_json messages = requests[0].json()["messages"];
    // The client puts the configured system prompt first; the screen adds only its one user message.
    ASSERT_EQ(messages.size(), 2u) << messages.dump();
    EXPECT_EQ(messages[0]["role"], "system");
    EXPECT_EQ(messages[1]["role"], "user");
    EXPECT_EQ(QString::fromStdString(messages[1]["content"].get<std::string>()), prompt);
}

TEST_F(SmartComposeTest, TheGenerationIsRecordedAsCompose)
{
    const QString user = u"@an:veska.test"_s;
    // Declared before the service, so it is destroyed after it.
    testing::TemporaryPreferences preferences;
    core::AIUsageService usage;
    core::DirectAIClient recorded{std::make_shared<core::AIUsageRecordingClient>(
        std::make_shared<core::NetworkAiHttpClient>(), &usage, [user] { return std::optional<QString>(user); })};
    // This client is built here, so its limits are set here too; at the ceiling of the waits they
    // do not cut a slow run short.
    recorded.requestTimeout = testing::kAwaitCeiling;
    recorded.streamOpenTimeout = testing::kAwaitCeiling;
    recorded.streamIdleTimeout = testing::kAwaitCeiling;
    standIn().answer({{{"pieces", {"Xong"}}}});
    auto compose = make(&recorded);
    compose->setProperty("brief", u"ý"_s);
    generate(*compose);

    // Each load runs the event loop, so a record still being written lands meanwhile.
    QList<core::AIUsageEvent> events;
    const QDeadlineTimer ceiling(testing::kAwaitCeiling);
    // The stream may end before its record is stored, so an empty load is tried again until the
    // ceiling.
    while (events.isEmpty() && !ceiling.hasExpired())
        events = testing::awaitTask(usage.load(user));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].feature, core::AIFeature::compose);
}

TEST_F(SmartComposeTest, EndsInThePhaseTheAnswerCallsFor)
{
    struct Case {
        const char* name;
        nlohmann::json answer;
        QString phase;
        QString result;
        bool hasError;
    };
    // Text decides the phase and the error is separate. White space alone counts as no text, yet
    // stays in the result. With cutAfter 2 the pieces "Một" and " hai" arrive and " ba" does not:
    // the phase is done and an error is set beside it. A refusal before any text is failed with an
    // empty result.
    const QList<Case> cases{
        {"white space only", {{"pieces", {"  ", "\n"}}}, u"failed"_s, u"  \n"_s, true},
        {"broken after text", {{"pieces", {"Một", " hai", " ba"}}, {"cutAfter", 2}}, u"done"_s, u"Một hai"_s, true},
        {"refused before text", {{"status", 401}, {"json", {{"error", {{"message", "Sai khóa"}}}}}}, u"failed"_s, {},
         true},
    };
    for (const Case& c : cases) {
        // Clears the previous case's answers and requests, so each case meets only its own.
        standIn().reset();
        // The array is spelled out because braces around a single json value may copy it instead
        // of wrapping it in a list.
        standIn().answer(nlohmann::json::array({c.answer}));
        auto compose = make();
        compose->setProperty("brief", u"ý"_s);
        generate(*compose);
        EXPECT_EQ(compose->phase(), c.phase) << c.name;
        EXPECT_EQ(compose->result(), c.result) << c.name;
        EXPECT_EQ(!compose->error().isEmpty(), c.hasError) << c.name;
    }
    auto compose = make();
    standIn().reset();
    standIn().answer({{{"pieces", {" \n"}}}});
    compose->setProperty("brief", u"ý"_s);
    generate(*compose);
    // An answer of white space has no provider message to pass on, so the screen shows this fixed
    // text.
    EXPECT_EQ(compose->error(), u"AI không trả về nội dung. Hãy thử lại hoặc đổi nhà cung cấp trong Cấu hình AI."_s);
}

TEST_F(SmartComposeTest, BlankKeyPointsSendNothing)
{
    auto compose = make();
    compose->setProperty("brief", u"   "_s);
    // The task is awaited directly, so the test does not depend on the finished signal for a
    // generation that never starts.
    testing::awaitTask(compose->generateTask());
    EXPECT_EQ(compose->phase(), u"idle"_s);
    EXPECT_EQ(compose->error(), u"Hãy nhập ý chính cần soạn."_s);
    EXPECT_TRUE(standIn().requests().isEmpty());
}

TEST_F(SmartComposeTest, StoppingKeepsTheTextSoFarOrReturnsToIdle)
{
    // The first answer stalls after its two pieces and the second before its headers, so one stop
    // meets text and the other meets none.
    standIn().answer({{{"pieces", {"Một", " hai "}}, {"stall", "body"}}, {{"stall", "head"}}});
    auto compose = make();
    compose->setProperty("brief", u"đếm"_s);
    compose->generate();
    // Waits for both pieces, trailing space included, so that the stop falls in the middle of the
    // stream.
    ASSERT_TRUE(testing::runUntil([&] { return compose->result() == u"Một hai "_s; }));
    compose->stop();
    // Checked without running the event loop: stop() must settle the phase before it returns.
    EXPECT_EQ(compose->phase(), u"done"_s);
    EXPECT_TRUE(compose->stopped());
    EXPECT_EQ(compose->result(), u"Một hai "_s) << "kept as it was, untrimmed";
    compose->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Một hai "_s) << "copied untrimmed";

    compose->generate();
    ASSERT_TRUE(testing::runUntil([&] { return compose->phase() == u"generating"_s; }));
    // A new generation clears the stopped mark of the one before.
    EXPECT_FALSE(compose->stopped());
    compose->stop();
    EXPECT_EQ(compose->phase(), u"idle"_s);
    // The text kept by the first stop must be gone too, or this idle state would show an old
    // answer.
    EXPECT_TRUE(compose->result().isEmpty());
    // Unlike the phase, the stream closes only as the event loop turns.
    EXPECT_TRUE(testing::runUntil([&] { return !compose->streamOpen(); })) << "the cancelled requests let go";
}

TEST_F(SmartComposeTest, AFailedOverAnswerShowsTheNotice)
{
    config.enableAutoFallback = true;
    config.backups = {core::AIProviderBackup{.id = u"1"_s, .name = u"DS"_s, .provider = core::AIProvider::deepseek,
                                             .apiKey = u"sk-ds"_s, .baseUrl = url(u"/ds/v1"_s),
                                             .model = u"deepseek-chat"_s}};
    standIn().answer({{{"status", 500}, {"body", ""}}, {{"pieces", {"Dự phòng"}}}});
    auto compose = make();
    compose->setProperty("brief", u"ý"_s);
    generate(*compose);
    EXPECT_EQ(compose->result(), u"Dự phòng"_s);
    // The notice names the provider that failed first and then the one that answered.
    EXPECT_EQ(compose->fallbackNotice(), core::displayName(core::AIProvider::openai) + u" không phản hồi — đang trả lời bằng "_s
                                             + core::displayName(core::AIProvider::deepseek) + u'.');
}

} // namespace
} // namespace tessaly::features::ai
