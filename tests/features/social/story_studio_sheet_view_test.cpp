/*
 * Works the story studio sheet through its buttons and caption field and checks what it asks of
 * the gateway and what it tells the user. The gateway keeps uploads, stories and AI requests in
 * lists and leaves them open until the test answers, so the state in between can be examined and
 * success or failure chosen. Publishing goes from a pick through its upload to the story handed to
 * the feed, and publish() stops there: the test itself must answer the story before the sheet can
 * finish. The lists keep growing within a test, so another round has to clear them or count from
 * where they stood.
 */
#include "tests/features/social/feed_sheets_fixture.h"
#include "features/social/utils/social_attachment_upload.h"
#include "tests/support/png_bytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

class StoryStudioSheetTest : public FeedSheetsTest {
protected:
    void SetUp() override
    {
        FeedSheetsTest::SetUp();
        ASSERT_TRUE(files_.isValid());
        openSheet(QStringLiteral("StoryStudioSheet"));
    }
    // Looked up on every call, since a test may open the sheet more than once.
    QObject* studio() { return controller("storyStudioController"); }
    // A file on disk the picker hands over under the name.
    PickedMedia file(const char* fileName, const QByteArray& bytes, const char* shownName)
    {
        // The name on disk and the name shown by the picker are separate, so a test can hand over
        // a file whose shown name is empty.
        const QString path = QDir(files_.path()).filePath(QString::fromLatin1(fileName));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return {.path = path, .name = QString::fromLatin1(shownName)};
    }
    void pick(const char* button, PickedMedia media, std::optional<qint64> durationMs = std::nullopt)
    {
        // The file and its duration have to be in place before the press, because the press is
        // what asks the gateway for them.
        gateway_.nextPick = std::move(media);
        gateway_.nextDurationMs = durationMs;
        press(QString::fromLatin1(button));
        settle();
    }
    // Publishes; the story the feed was handed once uploads are answered in order.
    StoryCall publish(const QStringList& mxcAnswers = {})
    {
        press(QStringLiteral("studioPublish"));
        // Waits for each upload before answering it, as a later one may be requested only after
        // the earlier answer. If one does not come, the failure is recorded and the index is not
        // touched.
        for (int i = 0; i < mxcAnswers.size(); ++i) {
            EXPECT_TRUE(until([&] { return int(gateway_.uploads.size()) > i; }));
            if (int(gateway_.uploads.size()) > i)
                gateway_.uploads[i].answer->answer(mxcAnswers[i]);
        }
        // Expects exactly one story in the list, so a story left from an earlier round would make
        // this fail. The story is still unanswered when it is returned.
        EXPECT_TRUE(until([&] { return gateway_.stories.size() == 1; }));
        if (gateway_.stories.empty())
            return {};
        return gateway_.stories[0].argument;
    }

    QTemporaryDir files_;
};

TEST_F(StoryStudioSheetTest, ATextStoryNeedsItsTextAndGoesOutWithItsPresetAndNoUpload)
{
    EXPECT_EQ(text(QStringLiteral("studioTitle")), QStringLiteral("Studio Tin nhanh 24h"));
    press(QStringLiteral("studioTextMode"));
    EXPECT_EQ(text(QStringLiteral("studioTextCardText")),
              QStringLiteral("Nhập nội dung bên dưới để xem trước Tin 24h của bạn ✨"));
    EXPECT_EQ(item(QStringLiteral("studioCaption"))->property("placeholderText").toString(),
              QStringLiteral("Nhập thông điệp hiển thị giữa thẻ Tin 24h..."));
    // With neither media nor text the press ends in a message, and the feed is not asked.
    press(QStringLiteral("studioPublish"));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Vui lòng chọn ảnh/video hoặc nhập nội dung cho Tin 24h"));
    EXPECT_TRUE(gateway_.stories.empty());

    click(item(QStringLiteral("studioSwatch4")));
    EXPECT_EQ(studio()->property("gradientIndex").toInt(), 4);
    // The spaces around the text are there to be trimmed, both in the preview card and in the
    // caption that goes out.
    type(QStringLiteral("studioCaption"), QStringLiteral("  Chào tuần mới  "));
    EXPECT_EQ(text(QStringLiteral("studioTextCardText")), QStringLiteral("Chào tuần mới"));
    const StoryCall story = publish();
    // A coloured story has no file; the chosen swatch travels in the media address instead, here
    // index 4 as gradient:4.
    EXPECT_EQ(story.mediaUrl, QStringLiteral("gradient:4"));
    EXPECT_EQ(story.caption, std::optional<QString>(QStringLiteral("Chào tuần mới")));
    EXPECT_TRUE(gateway_.uploads.empty());
    EXPECT_EQ(text(QStringLiteral("studioPublish")), QStringLiteral("Đang đăng lên Tin 24h..."));
    EXPECT_NE(snackBar(), QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!")) << "not before the feed said so";
    gateway_.stories[0].answer->answer(true);
    ASSERT_TRUE(until([&] { return sheetGone(); }));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!"));
}

TEST_F(StoryStudioSheetTest, ACaptionWithoutMediaInMediaModeIsAColouredStory)
{
    // A preset chosen earlier in the same studio stays.
    press(QStringLiteral("studioTextMode"));
    click(item(QStringLiteral("studioSwatch2")));
    press(QStringLiteral("studioMediaMode"));
    EXPECT_EQ(item(QStringLiteral("studioCaption"))->property("placeholderText").toString(),
              QStringLiteral("Thêm chú thích cho tin 24h của bạn..."));
    type(QStringLiteral("studioCaption"), QStringLiteral("Xin chào"));
    // Media mode without a pick falls back to the coloured story, with swatch 2 as chosen before
    // the switch.
    EXPECT_EQ(publish().mediaUrl, QStringLiteral("gradient:2"));
}

TEST_F(StoryStudioSheetTest, UploadsAreNamedAndReferencedByTheirKind)
{
    // An empty shown name becomes story.jpg or story.mp4, depending on the button. An mxc answer
    // is turned into a download address, with #video.mp4 added for a video only, while an answer
    // that is already a web address is used unchanged.
    const struct {
        const char* button;
        const char* shownName;
        const char* mxc;
        const char* uploadedAs;
        const char* reference;
    } cases[] = {
        {"studioPickPhoto", "beach.png", "mxc://hs.test/p", "beach.png", "https://hs.test/_matrix/media/r0/download/hs.test/p"},
        {"studioPickPhoto", "", "mxc://hs.test/q", "story.jpg", "https://hs.test/_matrix/media/r0/download/hs.test/q"},
        {"studioPickVideo", "", "mxc://hs.test/v", "story.mp4",
         "https://hs.test/_matrix/media/r0/download/hs.test/v#video.mp4"},
        {"studioPickVideo", "clip.mp4", "https://hs.test/v2#video", "clip.mp4", "https://hs.test/v2#video"},
    };
    const QByteArray png = tessaly::testing::pngBytes({4, 4}, Qt::red);
    for (const auto& c : cases) {
        // publish() waits for a list of exactly one story and the checks read index 0, so both
        // lists must start empty in each round.
        gateway_.uploads.clear();
        gateway_.stories.clear();
        openSheet(QStringLiteral("StoryStudioSheet"));
        // Photo and video picks get the same PNG bytes, so the differences in the results come
        // from the button and the shown name, not from the content.
        pick(c.button, file("picked.bin", png, c.shownName), 30'000);
        ASSERT_TRUE(studio()->property("hasMedia").toBool()) << c.uploadedAs;
        const StoryCall story = publish({QString::fromLatin1(c.mxc)});
        ASSERT_EQ(gateway_.uploads.size(), 1u);
        EXPECT_EQ(gateway_.uploads[0].argument.fileName, QString::fromLatin1(c.uploadedAs));
        EXPECT_EQ(gateway_.uploads[0].argument.bytes, png) << "a PNG is uploaded as it was picked";
        EXPECT_EQ(story.mediaUrl, QString::fromLatin1(c.reference));
        // An untouched caption goes out as no caption at all, not as an empty text.
        EXPECT_EQ(story.caption, std::nullopt);
        gateway_.stories[0].answer->answer(true);
        ASSERT_TRUE(until([&] { return sheetGone(); }));
    }
}

TEST_F(StoryStudioSheetTest, AVideoOverTwoMinutesIsRefused)
{
    // The limit is inclusive: 120,001 ms is refused and 120,000 ms, exactly two minutes, is
    // accepted below.
    pick("studioPickVideo", file("long.mp4", "not read", "long.mp4"), 120'001);
    EXPECT_FALSE(studio()->property("hasMedia").toBool());
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Video dài hơn 120 giây. Vui lòng chọn video ngắn hơn."));
    pick("studioPickVideo", file("short.mp4", "two minutes", "short.mp4"), 120'000);
    EXPECT_TRUE(studio()->property("isVideo").toBool());
    // Choosing the coloured-text mode drops the video; the pick buttons come back with the media mode.
    press(QStringLiteral("studioTextMode"));
    EXPECT_FALSE(studio()->property("hasMedia").toBool());
    press(QStringLiteral("studioMediaMode"));
    EXPECT_TRUE(item(QStringLiteral("studioPickVideo"))->isVisible());
}

TEST_F(StoryStudioSheetTest, AVideoOverTheCapIsRefusedUnread)
{
    PickedMedia huge = file("huge.mp4", {}, "hop-toan-cong-ty.mp4");
    // Blocks never written: reading it would fill memory with zeros.
    ASSERT_TRUE(QFile::resize(huge.path, kSocialAttachmentCapBytes + 1));
    // The duration is well within two minutes, so the size, one byte over the cap, is the only
    // reason left to refuse. The message uses the shown name and not the one on disk.
    pick("studioPickVideo", huge, 60'000);
    EXPECT_FALSE(studio()->property("hasMedia").toBool());
    EXPECT_EQ(takeSnackBar(), QStringLiteral("hop-toan-cong-ty.mp4: Tệp quá lớn so với giới hạn của máy chủ"));
    // A refusal must not block the studio: the next pick works as usual.
    pick("studioPickVideo", file("short.mp4", "a minute", "short.mp4"), 60'000);
    EXPECT_TRUE(studio()->property("hasMedia").toBool());
}

TEST_F(StoryStudioSheetTest, AnAiPictureReplacesThePickAndIsUploadedUnderItsTimeStampedName)
{
    pick("studioPickPhoto", file("a.png", tessaly::testing::pngBytes({2, 2}, Qt::green), "a.png"));
    press(QStringLiteral("studioTextMode"));
    type(QStringLiteral("studioCaption"), QStringLiteral(" Đội ngũ "));
    press(QStringLiteral("studioAiImage"));
    ASSERT_TRUE(until([&] { return gateway_.illustrations.size() == 1; }));
    EXPECT_EQ(gateway_.illustrations[0].argument, (std::pair<QString, int>{QStringLiteral("Đội ngũ"), 0}));
    // Asking for a picture leaves the text mode at once, before any answer has come.
    EXPECT_FALSE(studio()->property("textStory").toBool());
    // The caption button is locked while the picture is being made, so the two AI requests cannot
    // overlap from this side.
    EXPECT_FALSE(item(QStringLiteral("studioAiCaption"))->isEnabled());
    const QByteArray drawn = tessaly::testing::pngBytes({8, 8}, Qt::blue);
    gateway_.illustrations[0].answer->answer(drawn);
    // Waits for the end of the request as well, since having media does not by itself show that
    // the studio is idle again.
    ASSERT_TRUE(until([&] { return studio()->property("hasMedia").toBool() && !studio()->property("aiBusy").toBool(); }));

    // Read after the picture has arrived, so a stamp between the two readings proves that the name
    // is made during publication and not when the picture was drawn.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    publish({QStringLiteral("mxc://hs.test/ai")});
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const QString name = gateway_.uploads[0].argument.fileName;
    ASSERT_TRUE(name.startsWith(QStringLiteral("story_ai_")) && name.endsWith(QStringLiteral(".png"))) << name.toStdString();
    // story_ai_ has 9 characters and .png has 4, so starting at 9 and taking 13 off the length
    // leaves just the digits.
    const qint64 stamp = name.mid(9, name.size() - 13).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(gateway_.uploads[0].argument.bytes, drawn);
}

TEST_F(StoryStudioSheetTest, AiFailuresAndDeclinesChangeNothingButTheCaptionMessage)
{
    // Declining the notice must stop the studio before it sends a request, not merely discard the
    // answer.
    gateway_.noticeAccepted = false;
    press(QStringLiteral("studioAiImage"));
    settle();
    EXPECT_TRUE(gateway_.illustrations.empty());

    gateway_.noticeAccepted = true;
    press(QStringLiteral("studioAiImage"));
    ASSERT_TRUE(until([&] { return gateway_.illustrations.size() == 1; }));
    // With no caption to draw from, a fixed prompt is sent.
    EXPECT_EQ(gateway_.illustrations[0].argument.first,
              QStringLiteral("Modern team collaboration and innovation at Orvex technology company"));
    // An answer without a value is how the gateway reports failure, here and in the caption cases
    // below.
    gateway_.illustrations[0].answer->answer(std::nullopt);
    ASSERT_TRUE(until([&] { return !studio()->property("aiBusy").toBool(); }));
    EXPECT_FALSE(studio()->property("hasMedia").toBool());
    EXPECT_EQ(snackBar(), QString()) << "a failed picture says nothing";

    // The request carries the trimmed caption, but the field itself changes only on a usable
    // answer: blank text or a failure leaves " họp nhóm " with its outer spaces. A good answer is
    // trimmed before it replaces the caption.
    const struct {
        const char* caption;
        std::optional<QString> answer;
        const char* request;
        const char* captionAfter;
    } cases[] = {
        {"", QStringLiteral("  Ngày mới rực rỡ ☀️ "), "Viết câu chúc ngày làm việc mới tràn đầy năng lượng tại Orvex",
         "Ngày mới rực rỡ ☀️"},
        {" họp nhóm ", QStringLiteral("   "), "Viết câu status ngắn về: họp nhóm", " họp nhóm "},
        {"giữ", std::nullopt, "Viết câu status ngắn về: giữ", "giữ"},
    };
    for (const auto& c : cases) {
        type(QStringLiteral("studioCaption"), QString::fromUtf8(c.caption));
        // The requests of earlier rows stay in the list, so each row expects one more than it
        // found.
        const size_t asked = gateway_.aiChats.size();
        press(QStringLiteral("studioAiCaption"));
        ASSERT_EQ(gateway_.aiChats.size(), asked + 1);
        EXPECT_EQ(gateway_.aiChats.back().argument, QString::fromUtf8(c.request));
        gateway_.aiChats.back().answer->answer(c.answer);
        ASSERT_TRUE(until([&] { return !studio()->property("aiBusy").toBool(); }));
        EXPECT_EQ(studio()->property("caption").toString(), QString::fromUtf8(c.captionAfter));
    }
    // Belongs to the last row, the one whose request failed. Unlike a failed picture, a failed
    // caption is reported.
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Không viết được status bằng AI: AI: refused by the test"));
}

TEST_F(StoryStudioSheetTest, AFailedPublicationKeepsTheStudioAndItsEntries)
{
    type(QStringLiteral("studioCaption"), QStringLiteral("Tin lỗi"));
    publish();
    gateway_.stories[0].answer->answer(std::nullopt);
    // The button being enabled again marks the end of the failed publication; the sheet stays open
    // with its caption so that the user can try once more.
    ASSERT_TRUE(until([&] { return item(QStringLiteral("studioPublish"))->isEnabled(); }));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Không thể chia sẻ tin: refused by the test"));
    EXPECT_TRUE(sheetOpen());
    EXPECT_EQ(studio()->property("caption").toString(), QStringLiteral("Tin lỗi"));
}

TEST_F(StoryStudioSheetTest, ClosedDuringThePublicationTheStoryStillGoesOutAndIsAnnounced)
{
    type(QStringLiteral("studioCaption"), QStringLiteral("Vẫn đăng"));
    publish();
    // Pressed while the story is still unanswered, which is the moment this test is about.
    press(QStringLiteral("studioClose"));
    // Closed and gone are two states here: the sheet leaves the screen first, and is destroyed
    // only after the feed has answered, so the result can still be announced.
    ASSERT_TRUE(until([&] { return !sheetOpen(); }));
    EXPECT_FALSE(sheetGone()) << "the studio stays made while its story goes out";
    gateway_.stories[0].answer->answer(true);
    ASSERT_TRUE(until([&] { return sheetGone(); }));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("✅ Đã chia sẻ lên Tin 24h của bạn!"));
}

TEST_F(StoryStudioSheetTest, WithoutACameraTheCameraButtonSaysSo)
{
    press(QStringLiteral("studioCamera"));
    EXPECT_EQ(takeSnackBar(), QStringLiteral("Máy này không có máy ảnh để chụp ảnh. Hãy chọn ảnh từ thư viện."));
    EXPECT_FALSE(studio()->property("hasMedia").toBool());
}

} // namespace
} // namespace tessaly::features::social
