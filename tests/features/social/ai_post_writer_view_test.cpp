#include "core/ai/direct_ai_client.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "platform/storage/preferences_store.h"
#include "tests/features/social/ai_post_writer_fixture.h"

#include <QImage>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

const QString kSystemMessage =
    u"Bạn là trợ lý truyền thông nội bộ của Orvex trên mạng xã hội Tessaly@Orvex. Hãy viết một bài đăng ngắn gọn "
    u"(3-5 câu), truyền cảm hứng, có emoji và 2-3 hashtag phù hợp bằng tiếng Việt. Chỉ trả về đúng nội dung bài đăng."_s;
const QString kDefaultPoster = u"Chúc toàn thể đại gia đình Orvex một ngày làm việc bứt phá và tràn đầy năng lượng!"_s;

// Big enough and of a kind the image endpoint's answers are taken for.
QByteArray picture()
{
    // The PNG signature of 8 bytes and 4000 bytes of filler, 4008 in all. It is no picture a
    // decoder could open, so it can be compared only byte by byte.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(4000, 'p');
}

TEST_F(AiPostWriterTest, TheBannerOpensTheDialogWhoseTemplateReplacesTheTypedTextWithoutAnyRequest)
{
    // Text is already there, so the checks below show that the template took its place.
    host->text = u"Bản nháp đang gõ"_s;
    EXPECT_EQ(text(u"aiPostWriterBannerText"_s), u"AI Soạn nội dung • Tạo ảnh & Poster ✨"_s);
    press("aiPostWriterBanner");
    ASSERT_TRUE(until([&] { return dialogOpen(); }));
    EXPECT_EQ(text(u"aiPostWriterTitle"_s), u"Trợ lý AI viết bài"_s);
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(shown(item(u"aiPostWriterTemplate"_s + QString::number(row)))) << row;
    shoot(u"ai_post_writer"_s);

    press("aiPostWriterTemplate1");

    EXPECT_TRUE(host->text.startsWith(u"🎉 Chúc mừng các cá nhân và tập thể xuất sắc"_s)) << host->text.toStdString();
    EXPECT_TRUE(host->text.endsWith(u"#OrvexExcellence #Teamwork #ProudOfOrvex"_s));
    EXPECT_TRUE(until([&] { return !dialogOpen(); }));
    EXPECT_EQ(snackBar(), u"✨ Đã áp dụng mẫu bài viết AI vào bài của bạn!"_s);
    // Templates are fixed texts and need no provider.
    EXPECT_TRUE(standIn().requests().isEmpty());
}

// The topic is trimmed before it goes into the prompt, and one of only spaces counts as no topic.
// The composer's old text is not sent in either case: with "Bài cũ" in the composer and a blank
// topic, the general request for a post goes out.
TEST_F(AiPostWriterTest, TheAiWritesFromTheTopicOrTheNoTopicFormAndItsTrimmedReplyReplacesTheText)
{
    const struct {
        const char* name;
        QString topic;
        QString userMessage;
    } cases[] = {
        {"topic", u"  chia sẻ kinh nghiệm vận hành \n"_s,
         u"Hãy viết bài đăng mạng xã hội về chủ đề: chia sẻ kinh nghiệm vận hành"_s},
        {"blank topic over composer text", u"   "_s,
         u"Hãy viết một bài đăng truyền năng lượng tích cực cho ngày làm việc mới tại Orvex."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the requests of the case before, so the count of one below belongs to this case
        // alone.
        standIn().reset();
        standIn().answer({{{"text", "\n  🚀 Bài mới của AI #Orvex  \n"}}});
        host->text = u"Bài cũ"_s;
        openDialog();
        typeTopic(c.topic);

        press("aiPostWriterWrite");

        ASSERT_TRUE(until([&] { return host->text == u"🚀 Bài mới của AI #Orvex"_s; })) << host->text.toStdString();
        EXPECT_TRUE(until([&] { return !dialogOpen(); }));
        EXPECT_EQ(snackBar(), u"✨ AI đã soạn thảo bài viết hoàn hảo cho bạn!"_s);
        const QList<testing::StandInRequest> requests = standIn().requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].path, u"/v1/chat/completions"_s);
        EXPECT_EQ(testing::sentChatMessages(requests[0]),
                  (nlohmann::ordered_json{{{"role", "system"}, {"content", kSystemMessage.toStdString()}},
                                          {{"role", "user"}, {"content", c.userMessage.toStdString()}}}));
        // Passes both when stream is absent and when it is false; only a request for a streamed
        // answer fails.
        EXPECT_FALSE(requests[0].json().value("stream", false));
    }
}

// A reply of only whitespace is treated like a failure: the user gets a message, the old text
// stays and the buttons work again for another try.
TEST_F(AiPostWriterTest, AnEmptyReplyOrAFailureKeepsTheDialogOpenAndIdleAndTheTextAsItWas)
{
    const struct {
        const char* name;
        nlohmann::json answer;
        QString said;
    } cases[] = {
        {"spaces and line breaks", {{"text", "  \n \n  "}}, u"AI chưa trả về nội dung. Vui lòng thử lại."_s},
        {"server error", {{"status", 500}, {"body", ""}},
         u"Không soạn được bài viết bằng AI: Lỗi máy chủ (500). Vui lòng thử lại sau."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        // Built with json::array so that the single answer is clearly wrapped in a list, whatever
        // the answer itself looks like.
        standIn().answer(nlohmann::json::array({c.answer}));
        host->text = u"Giữ nguyên"_s;
        openDialog();
        typeTopic(u"Họp quý"_s);

        press("aiPostWriterWrite");

        // Said over the dialog, which stays open and would hide the composer's.
        ASSERT_TRUE(until([&] { return dialogSnackBar() == c.said; })) << dialogSnackBar().toStdString();
        // Nothing may be waiting in the composer either, where it would appear late, after the
        // dialog has closed.
        EXPECT_EQ(snackBar(), QString());
        EXPECT_TRUE(dialogOpen());
        EXPECT_FALSE(writer->busy());
        EXPECT_TRUE(buttonEnabled("aiPostWriterWrite"));
        EXPECT_TRUE(buttonEnabled("aiPostWriterIllustrate"));
        EXPECT_EQ(text(u"aiPostWriterWriteLabel"_s), u"Tạo bài viết với AI ngay"_s);
        EXPECT_EQ(host->text, u"Giữ nguyên"_s);
        // Both are cleared for the next case, which would otherwise start with this message still
        // showing and the dialog already open.
        QMetaObject::invokeMethod(item(u"aiPostWriterMessages"_s), "hideCurrent");
        QMetaObject::invokeMethod(dialog(), "close");
        ASSERT_TRUE(until([&] { return !dialogOpen(); }));
    }
}

// Closing the dialog does not cancel the request. The answer still replaces the composer's text,
// but the dialog opened in the meantime is neither made busy nor closed by it.
TEST_F(AiPostWriterTest, AWriteStillReachesTheComposerAfterItsDialogClosedAndLeavesAReopenedDialogAlone)
{
    standIn().answer({{{"text", "Bài từ AI"}}});
    // Has to be set before the press, or the request would run through and leave no moment to
    // check the busy state.
    gate.held = true;
    openDialog();
    press("aiPostWriterWrite");
    EXPECT_TRUE(writer->busy());
    EXPECT_FALSE(buttonEnabled("aiPostWriterWrite"));
    EXPECT_FALSE(buttonEnabled("aiPostWriterPoster"));
    EXPECT_EQ(text(u"aiPostWriterWriteLabel"_s), u"AI đang soạn thảo..."_s);
    EXPECT_TRUE(shown(item(u"aiPostWriterSpinner"_s)));

    press("aiPostWriterClose");
    ASSERT_TRUE(until([&] { return !dialogOpen(); }));
    openDialog();
    // The first request is still held at the gate here, so being idle belongs to the opening and
    // not to the request.
    EXPECT_FALSE(writer->busy()) << "a new opening starts idle";
    EXPECT_TRUE(buttonEnabled("aiPostWriterWrite"));
    gate.release();

    // The text shows that the first request has finished, so the checks below see its full effect
    // on the second dialog.
    ASSERT_TRUE(until([&] { return host->text == u"Bài từ AI"_s; }));
    EXPECT_TRUE(dialogOpen()) << "the dialog it started in is gone; this one stays";
    EXPECT_EQ(dialogSnackBar(), u"✨ AI đã soạn thảo bài viết hoàn hảo cho bạn!"_s) << "said where it is seen";
}

// Templates stay usable while a request runs. Both results are applied in the order they arrive,
// so the answer ends up replacing the template's text.
TEST_F(AiPostWriterTest, ATemplateTappedWhileTheAiWritesAppliesAndTheAnswerFollowsIt)
{
    standIn().answer({{{"text", "Bài từ AI"}}});
    gate.held = true;
    openDialog();
    press("aiPostWriterWrite");
    press("aiPostWriterTemplate4");
    EXPECT_TRUE(host->text.startsWith(u"🎂 Chúc mừng sinh nhật"_s));
    ASSERT_TRUE(until([&] { return !dialogOpen(); }));
    gate.release();
    ASSERT_TRUE(until([&] { return host->text == u"Bài từ AI"_s; }));
    EXPECT_EQ(snackBar(), u"✨ Đã áp dụng mẫu bài viết AI vào bài của bạn!"_s);
    // Messages queue up and do not replace each other: the template's came first, and hiding it
    // brings up the one for the finished answer.
    QMetaObject::invokeMethod(item(u"composerMessages"_s), "hideCurrent");
    EXPECT_EQ(snackBar(), u"✨ AI đã soạn thảo bài viết hoàn hảo cho bạn!"_s) << "with no dialog open, in the composer";
}

// The composer goes away while the request waits for its configuration. The request is still sent,
// but its answer is dropped without a message, and the writer returns to idle.
TEST_F(AiPostWriterTest, NothingReachesAComposerThatClosedWhileTheAiWrote)
{
    standIn().answer({{{"text", "Bài từ AI"}}});
    gate.held = true;
    openDialog();
    press("aiPostWriterWrite");
    // Destroys the object the writer was given, so the writer has to notice that its host is gone
    // and not use the old pointer.
    host.reset();
    gate.release();

    // There is no text left to watch, so the end of the request is seen by the writer becoming
    // idle.
    ASSERT_TRUE(until([&] { return !writer->busy(); }));
    EXPECT_EQ(standIn().requests().size(), 1);
    EXPECT_EQ(snackBar(), QString());
    EXPECT_EQ(dialogSnackBar(), QString());
}

// The notice comes before anything is sent, so declining it leaves no request, no image and no
// message, and the dialog stays open for another choice.
TEST_F(AiPostWriterTest, DecliningTheIllustrationNoticeSendsNothing)
{
    openDialog();
    typeTopic(u"Ngày hội gia đình"_s);
    press("aiPostWriterIllustrate");
    ASSERT_TRUE(until([&] { return shown(find(u"ai_third_party_notice_cancel"_s, view_.window().contentItem())); }));
    click(item(u"ai_third_party_notice_cancel"_s));

    // Searched from the window's content item, since the notice is not part of the writer's
    // dialog. Waiting until its button is gone lets the answer take effect before the checks.
    ASSERT_TRUE(until([&] { return !find(u"ai_third_party_notice_cancel"_s, view_.window().contentItem()); }));
    EXPECT_TRUE(standIn().requests().isEmpty());
    EXPECT_TRUE(host->images.isEmpty());
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(writer->busy());
    EXPECT_EQ(snackBar(), QString());
    EXPECT_EQ(dialogSnackBar(), QString());
}

TEST_F(AiPostWriterTest, AnIllustrationThenAPosterAreAttachedInThatOrderAsPng)
{
    // The image endpoint's answer carries the picture as base64, and the composer should receive
    // the decoded bytes.
    standIn().answer({{{"text", picture().toBase64().toStdString()}}});
    host->text = u"Nội dung bài"_s;
    openDialog();
    typeTopic(u"  Ngày hội gia đình  "_s);
    press("aiPostWriterIllustrate");
    ASSERT_TRUE(until([&] { return shown(find(u"ai_third_party_notice_continue"_s, view_.window().contentItem())); }));
    click(item(u"ai_third_party_notice_continue"_s));

    ASSERT_TRUE(until([&] { return host->images.size() == 1; }));
    // The bytes are passed on exactly as decoded. The filler would not survive being opened and
    // saved again as an image.
    EXPECT_EQ(host->images[0], std::pair(picture(), u"image/png"_s));
    EXPECT_TRUE(until([&] { return !dialogOpen(); }));
    EXPECT_EQ(snackBar(), u"🎨 AI đã tạo ảnh minh họa và đính kèm vào bài viết!"_s);
    const QList<testing::StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, u"/v1/images/generations"_s);
    // The prompt is the topic without the spaces around it; the post's text is not mixed in.
    EXPECT_EQ(requests[0].json()["prompt"], "Ngày hội gia đình");

    // A successful illustration closed the dialog, so it has to be opened again for the poster.
    openDialog();
    press("aiPostWriterPoster");
    ASSERT_TRUE(until([&] { return host->images.size() == 2; }));
    EXPECT_EQ(host->images[1].second, u"image/png"_s);
    // Unlike the illustration's filler, the poster is a real PNG, drawn here and decoded to check
    // its size.
    EXPECT_EQ(QImage::fromData(host->images[1].first, "PNG").size(), QSize(1080, 1080));
    // The post already had text, so the poster leaves it alone.
    EXPECT_EQ(host->text, u"Nội dung bài"_s);
}

// The words drawn are the trimmed topic, else the trimmed post text, else the greeting. They are
// written into the post only when it is blank: a post of one space receives the topic, while "
// Bài đang gõ  " is drawn trimmed but stays in the post with its spaces.
TEST_F(AiPostWriterTest, ThePosterShowsTheTopicOrThePostTextOrTheGreetingSeededByTheSecond)
{
    const struct {
        const char* name;
        QString topic;
        QString postText;
        QString drawn;
        QString textAfter;
    } cases[] = {
        {"topic over post text", u" Chào quý mới "_s, u"Bài đang gõ"_s, u"Chào quý mới"_s, u"Bài đang gõ"_s},
        {"post text kept", u""_s, u"  Bài đang gõ  "_s, u"Bài đang gõ"_s, u"  Bài đang gõ  "_s},
        {"topic written into an empty post", u"Chào quý mới"_s, u" "_s, u"Chào quý mới"_s, u"Chào quý mới"_s},
        {"greeting written into an empty post", u""_s, u""_s, kDefaultPoster, kDefaultPoster},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that waiting for one image means this case's poster and not an earlier one.
        host->images.clear();
        host->text = c.postText;
        openDialog();
        typeTopic(c.topic);

        press("aiPostWriterPoster");

        ASSERT_TRUE(until([&] { return host->images.size() == 1; }));
        // Rendering with the same seed and words gives the same bytes, so equality shows both at
        // once. The seed 37 is the seconds of the fixture's clock, 8:15:37.
        EXPECT_EQ(host->images[0].first, core::DirectAIClient::renderStudioPosterPng(37, c.drawn));
        EXPECT_EQ(host->images[0].second, u"image/png"_s);
        EXPECT_EQ(host->text, c.textAfter);
        EXPECT_TRUE(until([&] { return !dialogOpen(); }));
        EXPECT_EQ(snackBar(), u"✨ Đã tạo Poster Đồ họa Orvex và đính kèm vào bài viết!"_s);
        // Hidden so that the next case's message is not queued behind this one, which has the same
        // words and would pass for it.
        QMetaObject::invokeMethod(item(u"composerMessages"_s), "hideCurrent");
    }
    // Checked once after all four cases: posters are drawn locally, whichever text they show.
    EXPECT_TRUE(standIn().requests().isEmpty());
}

} // namespace
} // namespace tessaly::features::social
