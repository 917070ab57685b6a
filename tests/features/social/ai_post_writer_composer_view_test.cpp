/*
 * Opens the AI writer from within the post composer and checks what its actions leave in the
 * composer's text, pictures and message. The composer is shown either in a dialog or as a page,
 * and the helpers find the writer in both. Opening takes time, so each test waits for the writer
 * before it clicks inside it.
 */
#include "features/social/screens/ai_post_writer_texts.h"
#include "tests/features/social/post_composer_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The writer as the composer hosts it: its three ways in, and a template
// reaching the composer's own field.
class AiPostWriterInComposerTest : public CreatePostSceneTest {
protected:
    QObject* writerDialog()
    {
        // When the composer was opened as a dialog, its screen is that dialog's property;
        // otherwise it is the composer item on the page. With no screen there is no writer, and
        // null comes back.
        QQuickItem* screen = dialog_ ? dialog_->property("screen").value<QQuickItem*>() : item(u"composer"_s);
        return screen ? screen->findChild<QObject*>(u"aiPostWriter"_s) : nullptr;
    }
    bool writerOpen()
    {
        QObject* writer = writerDialog();
        return writer && writer->property("opened").toBool();
    }
    bool waitForWriter()
    {
        return QTest::qWaitFor(
            [&] {
                // Pending work is let through on each try, so the writer can finish opening while
                // this waits.
                settle();
                return writerOpen();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
};

TEST_F(AiPostWriterInComposerTest, TheInitialActionTheBannerAndTheToolbarOpenTheWriter)
{
    openDialog({{u"initialAction"_s, u"ai"_s}});
    ASSERT_TRUE(waitForWriter()) << "the initial action";
    QMetaObject::invokeMethod(writerDialog(), "close");
    settle();
    // Each way in has to start from a closed writer. Otherwise the next wait would succeed because
    // of the opening before it.
    ASSERT_FALSE(writerOpen());

    click(named(u"aiPostWriterBanner"_s));
    ASSERT_TRUE(waitForWriter()) << "the banner";
    click(named(u"aiPostWriterClose"_s));
    ASSERT_FALSE(writerOpen());

    click(named(u"tool_ai"_s));
    EXPECT_TRUE(waitForWriter()) << "the toolbar";
}

TEST_F(AiPostWriterInComposerTest, ATemplateReplacesWhatTheComposerHolds)
{
    showPage();
    // The draft is there to show that a template replaces the text and is not appended to it.
    typeText(u"Đang gõ dở"_s);
    click(named(u"tool_ai"_s));
    ASSERT_TRUE(waitForWriter());
    shoot(u"ai_post_writer_over_composer"_s);

    click(named(u"aiPostWriterTemplate3"_s));

    // The template numbers count from 0 on the buttons as in the list, so button 3 is the fourth
    // template.
    EXPECT_EQ(fieldText(), aiPostTemplates().at(3).content);
    EXPECT_FALSE(writerOpen());
    EXPECT_EQ(item(u"page"_s)->property("message").toString(), u"✨ Đã áp dụng mẫu bài viết AI vào bài của bạn!"_s);
}

TEST_F(AiPostWriterInComposerTest, APosterJoinsThePicturesAndWritesItsGreetingIntoAnEmptyPost)
{
    showPage();
    click(named(u"aiPostWriterBanner"_s));
    ASSERT_TRUE(waitForWriter());

    click(named(u"aiPostWriterPoster"_s));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The picture arrives after the click has returned, so the media list is polled until
            // it holds one entry.
            settle();
            return composer()->property("media").toList().size() == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(composer()->property("media").toList().at(0).toMap().value(u"isVideo"_s).toBool());
    // With neither a topic nor post text to draw, the poster falls back to its greeting, and the
    // empty post receives the same words.
    EXPECT_EQ(fieldText(), aiPosterText(QString(), QString()));
    EXPECT_FALSE(writerOpen());
    EXPECT_EQ(item(u"page"_s)->property("message").toString(), u"✨ Đã tạo Poster Đồ họa Orvex và đính kèm vào bài viết!"_s);
}

} // namespace
} // namespace tessaly::features::social
