/*
 * Checks the text functions behind the chat's AI tools, then the controller that sends their
 * prompts to a client. One controller test runs without a client and expects nothing but requests
 * for the set-up. The others use a fake client that records requests and either answers with
 * prepared pieces or leaves its stream for the test to push, finish or fail. The controller
 * reports through signals, so spies are set before a tool starts. The run methods return a task to
 * await, while calls such as translate and ask return before the answer is there.
 */
#include "features/chat/ai_tools/room_ai_prompts.h"
#include "features/chat/ai_tools/chat_ai_tools_controller.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

core::TimelineMessage message(const QString& sender, const QString& body, bool redacted = false)
{
    // Sets just the three fields these tests vary; the rest keep their defaults.
    core::TimelineMessage m;
    m.senderName = sender;
    m.body = body;
    m.isRedacted = redacted;
    return m;
}

TEST(RoomAiPromptsTest, TheTranscriptTakesTheNewestEligibleMessagesOldestFirst)
{
    core::TimelineMessages newestFirst;
    // Builds 40 usable messages, newest first, with a redacted and an empty one after each of 40,
    // 30, 20 and 10. Both kinds must be skipped without using up the limit: 25 usable ones reach
    // from 40 down to 16. Were the skipped ones counted, the first 25 entries would hold only 21
    // lines and end at 20.
    for (int i = 40; i >= 1; --i) {
        newestFirst.push_back(message(QStringLiteral("An"), QStringLiteral("tin ") + QString::number(i)));
        if (i % 10 == 0) {
            newestFirst.push_back(message(QStringLiteral("Bình"), QStringLiteral("đã xoá"), true));
            newestFirst.push_back(message(QStringLiteral("Bình"), QString()));
        }
    }
    const AiTranscript transcript = aiTranscript(newestFirst, 25);
    EXPECT_EQ(transcript.count, 25);
    const QStringList lines = transcript.text.split(u'\n');
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines.first(), QStringLiteral("An: tin 16"));
    EXPECT_EQ(lines.last(), QStringLiteral("An: tin 40"));
    EXPECT_FALSE(transcript.text.contains(QStringLiteral("đã xoá")));
    // With nothing usable the count is 0, although two messages were given.
    EXPECT_EQ(aiTranscript({message("A", "x", true), message("B", "")}, 25).count, 0);
}

TEST(RoomAiPromptsTest, SuggestionsLoseTheirNumbersAndQuotesAndStopAtFour)
{
    // The markers "1. " and "2) " and the surrounding quotes go, and the blank line is dropped. A
    // leading dash without a number stays.
    EXPECT_EQ(parseAiSmartReplies(QStringLiteral("1. Dạ vâng\n2) \"Em gửi ngay\"\n\n- Cảm ơn anh")),
              QStringList({"Dạ vâng", "Em gửi ngay", "- Cảm ơn anh"}));
    EXPECT_EQ(parseAiSmartReplies(QStringLiteral("a\nb\nc\nd\ne\nf")), QStringList({"a", "b", "c", "d"}));
    // A number counts as a marker only at the start of a line, so "10." in the middle stays. A
    // dash after the digits is taken as a marker too: "12-3 nhé" loses "12-" and keeps "3 nhé".
    EXPECT_EQ(parseAiSmartReplies(QStringLiteral("Lúc 10. Được\n12-3 nhé")), QStringList({"Lúc 10. Được", "3 nhé"}));
    // A line holding only quotes is empty once they are removed, and is dropped like a blank one.
    EXPECT_TRUE(parseAiSmartReplies(QStringLiteral(" \n\"\"\n")).isEmpty());
}

TEST(RoomAiPromptsTest, TranslationWritesTheLanguageLabelNotItsCode)
{
    // An assertion, since the next line reads the second entry.
    ASSERT_EQ(aiTargetLanguages().size(), 6);
    EXPECT_EQ(aiTargetLanguages()[1].label, QStringLiteral("English"));
    EXPECT_EQ(aiTranslatePrompt(QStringLiteral("English"), QStringLiteral("xin chào")),
              QStringLiteral("Dịch đoạn văn sau sang English, giữ nguyên phong cách tự nhiên, chỉ trả về nội dung đã "
                             "dịch:\n\nxin chào"));
    EXPECT_EQ(aiSummaryInsert(QStringLiteral("Tóm lại")), QStringLiteral("📌 [Tóm tắt AI]:\nTóm lại"));
}

// Without an AI client no provider is set up: every tool asks for the set-up and sends nothing.
TEST(ChatAiToolsTest, WithoutAnAiClientEveryToolAsksForTheSetUp)
{
    // The test means something only while no client is registered, so this is checked first.
    ASSERT_EQ(DirectAIClient::instance(), nullptr);
    ChatAiToolsController tools;
    // Text in the composer rules out the empty input notice as the reason why a tool stops.
    tools.setComposerText(QStringLiteral("xin chào"));
    QSignalSpy told(&tools, &ChatAiToolsController::snackBarRequested);
    QSignalSpy setUp(&tools, &ChatAiToolsController::configurationRequested);
    QSignalSpy composer(&tools, &ChatAiToolsController::composerTextRequested);
    QSignalSpy asked(&tools, &ChatAiToolsController::languageRequested);
    tools.summarize();
    tools.rewrite();
    tools.translate();
    tools.translate(QStringLiteral("English"));
    tools.suggestReplies();
    tools.ask(QStringLiteral("Mấy giờ rồi?"));
    // One request for each of the six calls above, and checkConfig below adds the seventh. The
    // set-up is asked for before the language, so translate without a language does not reach
    // languageRequested.
    EXPECT_EQ(setUp.size(), 6);
    EXPECT_FALSE(tools.checkConfig());
    EXPECT_EQ(setUp.size(), 7);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(composer.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(tools.loading());
}

class ChatAiToolsClientTest : public ::testing::Test {
protected:
    // Declared before the controller, so the client is made first and outlives it.
    testing::FakeAiClient client_;
    ChatAiToolsController tools_;
};

TEST_F(ChatAiToolsClientTest, ARewriteReplacesTheComposerTextAndAnEncryptedRoomUsesOnlyTheConsentedProvider)
{
    for (const bool encrypted : {false, true}) {
        // Names the pass in a failure message. The spies are new in each pass and count from zero,
        // while the client's requests add up, so the latest one is read with back().
        SCOPED_TRACE(encrypted);
        tools_.setRoomEncrypted(encrypted);
        tools_.setComposerText(QStringLiteral("  gửi em cái file  "));
        // The answer comes in two pieces that are joined before trimming, so the blank between
        // them survives while the outer blanks and the newline go.
        client_.answer = QStringList{QStringLiteral("  Anh gửi em tệp "), QStringLiteral("nhé.\n")};
        QSignalSpy composer(&tools_, &ChatAiToolsController::composerTextRequested);
        QSignalSpy told(&tools_, &ChatAiToolsController::snackBarRequested);
        testing::awaitTask(tools_.runRewrite());
        ASSERT_FALSE(client_.requests.empty());
        const auto& request = client_.requests.back();
        ASSERT_EQ(request.messages.size(), 1);
        EXPECT_EQ(request.messages[0].role, QStringLiteral("user"));
        EXPECT_EQ(request.messages[0].content, aiRewritePrompt(QStringLiteral("gửi em cái file")));
        // In an encrypted room the request may go only to the configured provider; in other rooms
        // backups may answer as well.
        EXPECT_EQ(request.chain,
                  encrypted ? testing::AiCandidateChain::configuredOnly : testing::AiCandidateChain::withBackups);
        ASSERT_EQ(composer.size(), 1);
        EXPECT_EQ(composer[0][0].toString(), QStringLiteral("Anh gửi em tệp nhé."));
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0][0].toString(), QStringLiteral("✨ Đã trau chuốt tin nhắn thành công!"));
        EXPECT_FALSE(tools_.loading());
    }
}

TEST_F(ChatAiToolsClientTest, AnAnswerFromABackupProviderIsUsedAndNamesBothProviders)
{
    tools_.setComposerText(QStringLiteral("chào"));
    client_.answer = QStringList{QStringLiteral(" Xin chào anh. ")};
    client_.fallback = testing::AiFallback{.configuredProvider = "OpenAI (ChatGPT)", .answeringProvider = "Google Gemini"};
    QSignalSpy composer(&tools_, &ChatAiToolsController::composerTextRequested);
    QSignalSpy told(&tools_, &ChatAiToolsController::snackBarRequested);
    testing::awaitTask(tools_.runRewrite());
    ASSERT_EQ(composer.size(), 1);
    EXPECT_EQ(composer[0][0].toString(), QStringLiteral("Xin chào anh."));
    ASSERT_EQ(told.size(), 2);
    // The notice about the backup comes before the success message, and the composer still gets
    // the trimmed answer.
    EXPECT_EQ(told[0][0].toString(),
              QStringLiteral("↪ OpenAI (ChatGPT) không phản hồi — đã trả lời bằng Google Gemini."));
    EXPECT_EQ(told[1][0].toString(), QStringLiteral("✨ Đã trau chuốt tin nhắn thành công!"));
}

TEST_F(ChatAiToolsClientTest, ACancelledTranslationLeavesTheComposerAloneWhenItsAnswerComesLate)
{
    tools_.setComposerText(QStringLiteral("xin chào"));
    QSignalSpy composer(&tools_, &ChatAiToolsController::composerTextRequested);
    QSignalSpy told(&tools_, &ChatAiToolsController::snackBarRequested);
    // Returns with the request already sent and its stream still open, so the loading state can be
    // seen before any answer.
    tools_.translate(QStringLiteral("English"));
    ASSERT_EQ(client_.requests.size(), 1u);
    EXPECT_TRUE(tools_.loading());
    EXPECT_EQ(tools_.loadingText(), QStringLiteral("Đang dịch sang English..."));
    tools_.cancel();
    EXPECT_FALSE(tools_.loading());
    // The stream still delivers a full answer after the cancel, and the controller must ignore it.
    client_.lastStream().push(QStringLiteral("hello"));
    client_.lastStream().finish();
    // Gives a late answer time to be handled. Without this wait the empty spies would prove
    // nothing.
    QTest::qWait(20);
    EXPECT_TRUE(composer.isEmpty());
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(ChatAiToolsClientTest, AFailedRequestIsToldWithTheToolsLabelAndEmptyInputsSendNothing)
{
    tools_.setComposerText(QStringLiteral("câu hỏi"));
    QSignalSpy told(&tools_, &ChatAiToolsController::snackBarRequested);
    tools_.ask(QStringLiteral("  Thủ đô của Pháp?  "));
    ASSERT_EQ(client_.requests.size(), 1u);
    // The question is the trimmed argument, not the text standing in the composer.
    EXPECT_EQ(client_.requests[0].messages[0].content, QStringLiteral("Thủ đô của Pháp?"));
    client_.lastStream().fail(std::make_exception_ptr(std::runtime_error("máy chủ bận")));
    // The signal may have come already, and wait() notices only new ones, so the spy is looked at
    // first.
    ASSERT_TRUE(!told.isEmpty() || told.wait(tessaly::testing::kAwaitCeilingMs));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), QStringLiteral("Lỗi AI: máy chủ bận"));

    // Blanks count as empty: none of the following calls may add a request.
    tools_.setComposerText(QStringLiteral("   "));
    tools_.rewrite();
    tools_.translate();
    tools_.ask(QStringLiteral(" "));
    // No room service holds messages for this room.
    tools_.summarize();
    tools_.suggestReplies();
    EXPECT_EQ(client_.requests.size(), 1u);
    QStringList texts;
    // Starts at 1 to pass over the error told above. Five calls leave four notices, because ask
    // with a blank question says nothing.
    for (qsizetype i = 1; i < told.size(); ++i)
        texts << told[i][0].toString();
    EXPECT_EQ(texts, QStringList({"Vui lòng nhập nội dung tin nhắn trước khi viết lại.", "Vui lòng nhập tin nhắn cần dịch.",
                                  "Chưa có đủ tin nhắn văn bản để tóm tắt.", "Chưa có tin nhắn nào để gợi ý."}));
}

TEST_F(ChatAiToolsClientTest, AMessageIsExplainedOrTranslatedAsItStandsAfterItsLanguageIsPicked)
{
    const QString body = QStringLiteral("> <@a:hs> cũ\n\nHọp lúc 9h nhé");
    QSignalSpy result(&tools_, &ChatAiToolsController::resultReady);
    QSignalSpy translated(&tools_, &ChatAiToolsController::translationReady);
    QSignalSpy language(&tools_, &ChatAiToolsController::messageLanguageRequested);
    client_.answer = QStringList{QStringLiteral(" Cuộc họp lúc 9 giờ. ")};

    // The body goes into the prompt whole, with its quoted first line, while the answer is trimmed
    // before it is shown.
    testing::awaitTask(tools_.runMessageExplanation(body));
    ASSERT_EQ(client_.requests.size(), 1u);
    EXPECT_EQ(client_.requests[0].messages[0].content,
              QStringLiteral("Hãy giải thích và tóm tắt ngắn gọn, dễ hiểu nội dung tin nhắn sau đây bằng tiếng Việt:\n\n") + body);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0][0].toString(), QStringLiteral("📖 Giải thích nội dung"));
    EXPECT_EQ(result[0][1].toString(), QStringLiteral("Cuộc họp lúc 9 giờ."));
    EXPECT_EQ(result[0][2].toString(), QString()) << "nothing to insert into the composer";

    // Without a language this only asks for one and sends nothing. The body is handed over again
    // with the chosen language below.
    tools_.translateMessage(body);
    ASSERT_EQ(language.size(), 1) << "the language first";
    EXPECT_EQ(client_.requests.size(), 1u);
    client_.answer = QStringList{QStringLiteral("Meeting at 9.")};
    testing::awaitTask(tools_.runMessageTranslation(body, QStringLiteral("English")));
    ASSERT_EQ(client_.requests.size(), 2u);
    // This prompt is worded a little differently from the one for composer text, so it is spelled
    // out here and not built with aiTranslatePrompt.
    EXPECT_EQ(client_.requests[1].messages[0].content,
              QStringLiteral("Dịch đoạn văn sau sang English, giữ nguyên phong cách ngữ cảnh tự nhiên, chỉ trả về nội "
                             "dung đã dịch:\n\n") + body);
    ASSERT_EQ(translated.size(), 1);
    EXPECT_EQ(translated[0][0].toString(), QStringLiteral("English"));
    EXPECT_EQ(translated[0][2].toString(), QStringLiteral("Meeting at 9."));
}

} // namespace
} // namespace tessaly::features::chat
