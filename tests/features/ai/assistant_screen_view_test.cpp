// The assistant screen over the stand-in provider: what it shows of each
// state of the conversation and what its sends carry.
#include "tests/features/ai/assistant_scene_fixture.h"

#include "core/ai/message_speech_service.h"
#include "platform/plugins/text_to_speech_plugin.h"
#include "tests/support/view_shots.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

class AssistantScreenViewTest : public AssistantSceneFixture {};

// The device voice: says every text at once.
class RecordingVoice : public plugins::TextToSpeechPlugin {
public:
    bool offersLocale(const QLocale&) override { return true; }
    Outcome speak(const QString& text, const QLocale&) override
    {
        spoken.append(text);
        // Reports success at once, so a reading is over as soon as it starts and the test need not
        // wait for sound.
        return Outcome::inLocale;
    }
    void stop() override { ++stops; }

    QStringList spoken;
    int stops = 0;
};

TEST_F(AssistantScreenViewTest, APromptCardSendsItsPromptAndLeavesTheTypedText)
{
    EXPECT_NE(shown(u"aiEmptyState"_s), nullptr);
    for (int card = 0; card < 4; ++card)
        EXPECT_NE(shown(u"aiPromptCard"_s + QString::number(card)), nullptr) << card;
    EXPECT_EQ(shown(u"aiSessionTitle"_s)->property("text").toString(), u"Cuộc trò chuyện mới"_s);
    EXPECT_EQ(shown(u"aiProviderTag"_s)->property("text").toString(), u"OpenAI"_s);
    testing::saveViewShot(view_.window(), u"ai_assistant_empty"_s);

    // Each entry of the list answers one request; its pieces are joined by the screen into "Mẫu
    // email".
    standIn().answer({{{"pieces", {"Mẫu", " email"}}}});
    // Typed before the card is clicked, to show that the card sends its own prompt and neither
    // uses nor clears the field.
    type(u"đang gõ"_s);
    click(u"aiPromptCard1"_s);
    // value(1) gives an empty string while there is no answer yet, so the condition can be polled
    // from the start.
    ASSERT_TRUE(waitFor([&] { return recordContents().value(1) == u"Mẫu email"_s && !controller_->streaming(); }));
    EXPECT_TRUE(recordContents().value(0).startsWith(u"Hãy viết cho tôi một email xin nghỉ phép 2 ngày"_s));
    EXPECT_EQ(field()->property("text").toString(), u"đang gõ"_s);
    EXPECT_EQ(shown(u"aiEmptyState"_s), nullptr);
}

TEST_F(AssistantScreenViewTest, EnterSendsShiftEnterBreaksTheLineAndBlankSendsNothing)
{
    // Two refused sends, one with an empty field and one with blanks. No answer is prepared for
    // either, and the request list at the end shows that neither went out.
    click(u"ai_send_button"_s);
    type(u"   "_s);
    view_.sendKey(Qt::Key_Return);
    settle();
    EXPECT_TRUE(recordContents().isEmpty());
    EXPECT_EQ(field()->property("text").toString(), u"   "_s) << "a refused send leaves the field";

    // The refused blanks are still in the field and would otherwise stand before the next text.
    field()->setProperty("text", QString());
    standIn().answer({{{"pieces", {"Chào"}}}});
    type(u"Một"_s);
    // With Shift the key adds a line break and sends nothing, so the next text lands on the second
    // line.
    view_.sendKey(Qt::Key_Return, Qt::ShiftModifier);
    type(u"Hai"_s);
    EXPECT_EQ(field()->property("text").toString(), u"Một\nHai"_s);
    view_.sendKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return recordContents() == QStringList({u"Một\nHai"_s, u"Chào"_s}); }));
    EXPECT_TRUE(field()->property("text").toString().isEmpty());
    // The list covers every chat request since the test began, so a single entry also proves that
    // the blank sends asked nothing.
    EXPECT_EQ(askedTexts(), QStringList{u"Một\nHai"_s});
}

TEST_F(AssistantScreenViewTest, WhileAnAnswerStreamsTheStopButtonShowsAndSendsWait)
{
    // The stall keeps the response open after its two pieces, so the answer goes on streaming
    // until the test stops it.
    standIn().answer({{{"pieces", {"Đang", " viết"}}, {"stall", "body"}}});
    type(u"Câu hỏi"_s);
    click(u"ai_send_button"_s);
    ASSERT_TRUE(waitFor([&] { return recordContents().value(1) == u"Đang viết"_s; }));
    ASSERT_NE(shown(u"ai_stop_button"_s), nullptr);
    EXPECT_EQ(shown(u"ai_send_button"_s), nullptr);
    EXPECT_EQ(shown(u"aiAnswerActions"_s), nullptr) << "no actions under a streaming answer";

    // Typing is possible during an answer, but Return is refused: the text stays in the field and
    // the conversation keeps its two messages.
    type(u"Thêm"_s);
    view_.sendKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(field()->property("text").toString(), u"Thêm"_s);
    EXPECT_EQ(recordContents().size(), 2);

    click(u"ai_stop_button"_s);
    ASSERT_TRUE(waitFor([&] { return shown(u"ai_send_button"_s) != nullptr; }));
    QQuickItem* notice = shown(u"ai_message_notice"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("text").toString(), u"⏹ Đã dừng theo yêu cầu."_s);
    // The stop notice is an item of its own; the part of the answer already received stays as it
    // was.
    EXPECT_EQ(recordContents().value(1), u"Đang viết"_s);
}

TEST_F(AssistantScreenViewTest, ASlowAnswerGrowsOnScreenPieceByPieceUnderTheStopButton)
{
    const std::vector<std::string> words{"Trợ", " lý", " đang", " trả", " lời", " từng", " chữ", " một."};
    // The pace spreads the pieces out, so the window gets drawn between them.
    standIn().answer({{{"pieces", words}, {"pace", 0.3}}});
    type(u"Viết chậm thôi"_s);
    click(u"ai_send_button"_s);
    QQuickItem* text = nullptr;
    // Waits for exactly the first three of the eight pieces. One check must fall while the text
    // stands there, so the pace has to stay longer than a round of drawing.
    ASSERT_TRUE(waitFor([&] {
        text = shown(u"aiAnswerText"_s);
        return text && text->property("content").toString() == u"Trợ lý đang"_s;
    }));
    EXPECT_NE(shown(u"ai_stop_button"_s), nullptr);
    EXPECT_EQ(shown(u"aiAnswerActions"_s), nullptr);
    testing::saveViewShot(view_.window(), u"ai_assistant_streaming"_s);

    // The actions appear once the answer has ended, which makes them the sign that streaming is
    // over.
    ASSERT_TRUE(waitFor([&] { return shown(u"aiAnswerActions"_s) != nullptr; }));
    EXPECT_EQ(shown(u"aiAnswerText"_s)->property("content").toString(), u"Trợ lý đang trả lời từng chữ một."_s);
    EXPECT_NE(shown(u"ai_send_button"_s), nullptr);
    testing::saveViewShot(view_.window(), u"ai_assistant_answered"_s);
}

TEST_F(AssistantScreenViewTest, AFinishedAnswerOffersCopyAndOnlyTheLastOneRegenerate)
{
    // Served in order: one for each of the two questions and the third for the regeneration.
    standIn().answer({{{"pieces", {"Một ", "đây."}}}, {{"pieces", {"Hai"}}}, {{"pieces", {"Hai lại"}}}});
    for (const QString& question : {u"Đầu"_s, u"Sau"_s}) {
        type(question);
        click(u"ai_send_button"_s);
        ASSERT_TRUE(waitFor([&] { return !controller_->streaming() && recordContents().size() % 2 == 0 &&
                                         !recordContents().last().isEmpty(); }));
    }
    // Each turn adds a question and an answer, so after two turns the answers are in rows 1 and 3.
    QQuickItem* first = shown(u"aiMessageRow1"_s);
    QQuickItem* last = shown(u"aiMessageRow3"_s);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // An answer that came at once is drawn, not only stored.
    for (QQuickItem* row : {first, last}) {
        QQuickItem* text = shown(u"aiAnswerText"_s, row);
        ASSERT_NE(text, nullptr);
        // The height is polled because it follows from the layout, which can come later than the
        // stored text.
        EXPECT_TRUE(waitFor([&] { return text->height() > 10; })) << "answer height " << text->height();
    }
    // Both rows use the same item names, so the searches are limited to one row.
    EXPECT_NE(shown(u"aiCopyAnswer"_s, first), nullptr);
    EXPECT_EQ(shown(u"aiRegenerateAnswer"_s, first), nullptr);
    ASSERT_NE(shown(u"aiRegenerateAnswer"_s, last), nullptr);

    click(u"aiCopyAnswer"_s, first);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Một đây."_s);
    ASSERT_FALSE(snacks_->isEmpty());
    EXPECT_EQ(snacks_->last(), QList<QVariant>({u"Đã sao chép phản hồi!"_s, 1000}));

    // The new answer takes the place of the old one at index 3 and adds no turn.
    click(u"aiRegenerateAnswer"_s, last);
    ASSERT_TRUE(waitFor([&] { return recordContents().value(3) == u"Hai lại"_s; }));
    // The last turn of the repeated request is the question, so the replaced answer was not sent
    // along after it.
    EXPECT_EQ(askedTexts().last(), u"Sau"_s);
}

TEST_F(AssistantScreenViewTest, AnAnswerIsReadAloudAndLeavingTheScreenStopsTheReading)
{
    RecordingVoice voice;
    // The service is shared by the whole process and is given a pointer to a local object, so the
    // engine is set back to null before the test ends.
    core::MessageSpeechService::instance().setEngine(&voice);
    standIn().answer({{{"pieces", {"Nghe", " đây"}}}});
    type(u"Đọc"_s);
    click(u"ai_send_button"_s);
    // The button belongs to the actions of a finished answer, so waiting for it also waits for the
    // whole text.
    ASSERT_TRUE(waitFor([&] { return shown(u"aiSpeakAnswer"_s) != nullptr; }));
    click(u"aiSpeakAnswer"_s);
    ASSERT_TRUE(waitFor([&] { return !voice.spoken.isEmpty(); }));
    EXPECT_EQ(voice.spoken, QStringList{u"Nghe đây"_s});
    // The device voice returns at once: the toggle is back.
    EXPECT_TRUE(waitFor([&] { return shown(u"aiSpeakAnswer"_s)->property("tip").toString() == u"Nghe AI đọc"_s; }));

    // Starting a reading may already have called stop, so the count is compared with its value
    // just before the screen goes.
    const int before = voice.stops;
    delete screen_;
    // Keeps TearDown from deleting the screen a second time.
    screen_ = nullptr;
    EXPECT_GT(voice.stops, before);
    core::MessageSpeechService::instance().setEngine(nullptr);
}

TEST_F(AssistantScreenViewTest, AFailedAnswerIsDrawnRedWithoutActions)
{
    standIn().answer({{{"status", 429}, {"body", "<html>Too Many Requests</html>"}}});
    type(u"Hỏi"_s);
    click(u"ai_send_button"_s);
    // The error takes the place of the answer as message 1, recognised by its prefix, since the
    // rest of the text depends on the failure.
    ASSERT_TRUE(waitFor([&] { return recordContents().value(1).startsWith(u"❌ Lỗi kết nối AI: "_s); }));
    QQuickItem* bubble = shown(u"aiAnswerBubble"_s);
    ASSERT_NE(bubble, nullptr);
    // The border is an object with properties of its own, so the colour takes two reads.
    const QColor border = bubble->property("border").value<QObject*>()->property("color").value<QColor>();
    EXPECT_GT(border.redF(), 0.9);
    // The small tolerance allows for the rounding of a stored colour channel.
    EXPECT_NEAR(border.alphaF(), 0.6, 0.01);
    EXPECT_EQ(shown(u"aiAnswerActions"_s), nullptr);
}

TEST_F(AssistantScreenViewTest, TheSetupBannerAsksOnlyForAProviderThatNeedsAKey)
{
    struct Case {
        core::AIProvider provider;
        const char* key;
        const char* model;
        bool banner;
    };
    // system and custom do not ask even with nothing set. The others need both a key and a model:
    // gemini lacks the key, claude has a key but no model, and deepseek has both.
    const Case cases[] = {
        {core::AIProvider::system, "", "", false},
        {core::AIProvider::custom, "", "", false},
        {core::AIProvider::gemini, "", "gemini-2.0-flash", true},
        {core::AIProvider::claude, "sk", "", true},
        {core::AIProvider::deepseek, "sk", "deepseek-chat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.provider));
        // Starts from the current value, so fields that a case does not name keep what the fixture
        // set.
        core::AIConfig config = config_->value();
        config.provider = c.provider;
        config.apiKey = QString::fromUtf8(c.key);
        config.model = QString::fromUtf8(c.model);
        config.baseUrl.clear();
        config_->set(config);
        settle();
        QQuickItem* banner = shown(u"aiSetupBanner"_s);
        EXPECT_EQ(banner != nullptr, c.banner);
        if (banner) {
            // The text names the provider and asks for a key, also in the claude case, where it is
            // the model that is empty.
            EXPECT_EQ(shown(u"aiSetupBannerText"_s)->property("text").toString(),
                      u"Chưa cấu hình API Key. Bấm để thêm Key cho "_s + core::displayName(c.provider) + u'.');
        }
    }
}

TEST_F(AssistantScreenViewTest, OnlyASendScrollsTheListToItsEnd)
{
    AISessionsNotifier& sessions = providers_.read(aiSessionsProvider).notifier();
    const AIChatSession session =
        testing::awaitTask(sessions.createSession(u"gpt-4o"_s, u"openai"_s, u"Dài"_s));
    // Even numbers are the user's and odd ones the assistant's; forty messages are more than the
    // window can show, so beginning and end are different positions.
    QList<AIChatSessionMessage> stored;
    for (int i = 0; i < 40; ++i)
        stored.append({.role = i % 2 ? u"assistant"_s : u"user"_s, .content = u"Tin "_s + QString::number(i),
                       .timestamp = QDateTime::currentDateTime().addSecs(i)});
    testing::awaitTask(sessions.updateSessionMessages(session.id, stored));
    controller_->switchSession(session.id);
    QQuickItem* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = shown(u"aiMessageList"_s)) && list->property("count").toInt() == 40; }));
    EXPECT_TRUE(list->property("atYBeginning").toBool()) << "a switch does not scroll";

    // An answer that grows after the scroll keeps the end in view.
    std::vector<std::string> lines;
    // Sent slowly as twelve separate lines, so the answer keeps growing after the send has
    // scrolled the list.
    for (int line = 0; line < 12; ++line)
        lines.push_back("Dòng trả lời thứ " + std::to_string(line) + ".\n\n");
    standIn().answer({{{"pieces", lines}, {"pace", 0.05}}});
    type(u"Thêm"_s);
    click(u"ai_send_button"_s);
    // 42 is the forty stored messages plus the new question and its answer.
    ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == 42 && list->property("atYEnd").toBool(); }));
    ASSERT_TRUE(waitFor([&] { return !controller_->streaming() && recordContents().size() == 42; }));
    // Checked again after streaming has ended, because the last pieces make the row taller and the
    // list has to follow.
    EXPECT_TRUE(waitFor([&] { return list->property("atYEnd").toBool(); }));
}

TEST_F(AssistantScreenViewTest, AFailedHistorySaveShowsSixSecondsOnceAndIsEmptied)
{
    PerUserText& saveError = providers_.read(aiHistorySaveErrorProvider);
    saveError.set(u"Không lưu được lịch sử"_s);
    settle();
    // Exactly one request: emptying the error after showing it must not bring up a second snack
    // bar.
    ASSERT_EQ(snacks_->size(), 1);
    EXPECT_EQ(snacks_->first(), QList<QVariant>({u"Không lưu được lịch sử"_s, 6000}));
    EXPECT_FALSE(saveError.value().has_value());
}

} // namespace
} // namespace tessaly::features::ai
