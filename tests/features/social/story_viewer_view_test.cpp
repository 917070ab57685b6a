/*
 * Drives the story viewer as a user would: stories are put into the feed state, a card of the
 * stories bar is clicked, and zones, buttons and keys are used in the scene. What the viewer shows
 * is read from the properties of its playback object and from named items. Playback time moves
 * with advance(), while backend answers are polled for with a ceiling on the wait. Entries in the
 * backend's refusals make the named call fail with the given text.
 */
#include "tests/features/social/feed_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The viewer opened from the stories bar; its timer runs on the test's clock.
class StoryViewerTest : public FeedSceneTest {
protected:
    // The screen is shown before the state is set, so the cards come from a state change on a live
    // screen. A fatal failure in here ends just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void showStories(QList<core::StoryItem> stories)
    {
        ASSERT_NO_FATAL_FAILURE(showScreen(u"FeedScreen"_s));
        core::FeedState state;
        state.isPublicFeedJoined = true;
        state.stories = std::move(stories);
        setState(std::move(state));
    }
    // The index counts cards, and a card holds the stories of one author: three stories by @ann:hs
    // are all reached through card 0.
    void openCard(int index)
    {
        click(item(u"storyCard_"_s + QString::number(index)));
        ASSERT_TRUE(viewer()->property("opened").toBool());
    }
    QObject* viewer() { return popup(u"storyViewer"_s); }
    // Fetched from the popup anew on each call, so the tests keep no pointer to it between steps.
    QObject* playback() { return viewer()->property("playback").value<QObject*>(); }
    int index() { return playback()->property("currentIndex").toInt(); }
    double progress() { return playback()->property("progress").toDouble(); }
    QString shownId() { return playback()->property("current").toMap().value(u"id"_s).toString(); }
    QString viewerMessage() { return item(u"storyViewerPanel"_s)->property("message").toString(); }
    // Messages that follow a backend answer arrive later, so the scene is settled and read again
    // until the text matches. False means the ceiling passed; callers then print the message that
    // was there instead.
    bool awaitViewerMessage(const QString& expected)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return viewerMessage() == expected;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
};

TEST_F(StoryViewerTest, APictureLastsSixSecondsAVideoFifteenAndTheLastEndCloses)
{
    ASSERT_NO_FATAL_FAILURE(showStories({story(u"p"_s, u"@ann:hs"_s, u"mxc://hs/pic"_s, 3),
                                         story(u"v"_s, u"@ann:hs"_s, u"mxc://hs/clip#video.mp4"_s, 2),
                                         story(u"t"_s, u"@ann:hs"_s, u"gradient:4"_s, 1)}));
    // A card starts with an unviewed ring, which gives the check after opening something to differ
    // from.
    QQuickItem* ring = find(u"storyRing"_s, item(u"storyCard_0"_s));
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->property("viewed").toBool());
    ASSERT_NO_FATAL_FAILURE(openCard(0));
    // Opening marks every story of the group viewed, and the ring turns grey.
    for (const core::StoryItem& s : feed().state().stories)
        EXPECT_TRUE(s.isViewed) << s.id.toStdString();
    // The ring is looked up again instead of reusing the pointer from above, so the check holds
    // even if the state change rebuilt the card.
    EXPECT_TRUE(find(u"storyRing"_s, item(u"storyCard_0"_s))->property("viewed").toBool());
    // section(..., 1) takes the part after the first bullet; the text before it is not checked
    // here.
    EXPECT_EQ(text(u"storySubtitle"_s).section(u" • "_s, 1), u"Tin 1/3"_s);

    // 5900 of 6000 ms is a progress of about 0.98. The next 200 ms make 6100 and cross into the
    // video.
    advance(5900);
    EXPECT_EQ(shownId(), u"p"_s);
    EXPECT_GT(progress(), 0.95);
    advance(200);
    EXPECT_EQ(shownId(), u"v"_s);
    EXPECT_EQ(playback()->property("durationMs").toInt(), 15000);
    EXPECT_EQ(text(u"storySubtitle"_s).section(u" • "_s, 1), u"Tin 2/3"_s);
    // Whether or not the 100 ms overrun of the picture counts for the video, 14800 ms stays short
    // of 15000 and the further 300 ms go past it.
    advance(14800);
    EXPECT_EQ(shownId(), u"v"_s);
    advance(300);
    EXPECT_EQ(shownId(), u"t"_s);
    EXPECT_EQ(text(u"storyViewerText"_s), u"Chú thích t"_s);
    // The third story lasts six seconds as well, and with none after it, its end closes the
    // viewer.
    advance(6100);
    EXPECT_FALSE(viewer()->property("opened").toBool());
}

TEST_F(StoryViewerTest, TheReplyFieldPausesWhileFocusedAndThePreviousZoneRestartsTheFirstStory)
{
    ASSERT_NO_FATAL_FAILURE(showStories({story(u"a"_s, u"@ann:hs"_s, {}, 2), story(u"b"_s, u"@ann:hs"_s, {}, 1)}));
    ASSERT_NO_FATAL_FAILURE(openCard(0));
    EXPECT_EQ(text(u"storyViewerText"_s), u"Chú thích a"_s);
    advance(3000);
    const double before = progress();
    // 3000 of 6000 ms is about half, which leaves room to see progress both stand still and go on.
    EXPECT_GT(before, 0.4);

    QQuickItem* field = item(u"storyReplyField"_s);
    field->forceActiveFocus();
    settle();
    EXPECT_TRUE(playback()->property("paused").toBool());
    EXPECT_EQ(item(u"storyPause"_s)->property("contentItem").value<QQuickItem*>()->property("name").toString(),
              u"play_arrow"_s);
    // Longer than a whole six second story: if the focus did not pause playback, story b would
    // have come or the viewer closed.
    advance(10000);
    EXPECT_EQ(shownId(), u"a"_s);
    EXPECT_DOUBLE_EQ(progress(), before);

    // Focus moves to the panel, which takes it from the field, and playback resumes without a
    // click on the pause button.
    item(u"storyViewerPanel"_s)->forceActiveFocus();
    settle();
    EXPECT_FALSE(playback()->property("paused").toBool());
    advance(1000);
    EXPECT_GT(progress(), before);

    // There is no story before the first, so the zone starts it again and leaves the viewer open.
    // From b, further down, the same zone goes back to a.
    click(item(u"storyPrevZone"_s));
    EXPECT_EQ(shownId(), u"a"_s);
    EXPECT_LT(progress(), 0.05);
    EXPECT_TRUE(viewer()->property("opened").toBool());
    click(item(u"storyNextZone"_s));
    EXPECT_EQ(shownId(), u"b"_s);
    click(item(u"storyPrevZone"_s));
    EXPECT_EQ(shownId(), u"a"_s);
}

TEST_F(StoryViewerTest, OwnAndAssistantStoriesHaveNoReplyBarAndTheAssistantOpensNoProfile)
{
    core::StoryItem mine = story(u"m"_s, kMe, u"mxc://hs/m"_s, 1);
    mine.isMe = true;
    core::StoryItem bot = story(u"ai_chatbot_story"_s, u"@bot:hs"_s, u"gradient:1"_s, 2);
    // With an empty caption the viewer falls back to the assistant's standing line, which is
    // checked when card 1 is opened again below.
    bot.caption = QString();
    ASSERT_NO_FATAL_FAILURE(showStories({mine, bot, story(u"o"_s, u"@ann:hs"_s, u"gradient:2"_s, 3)}));

    struct Case {
        int card;
        bool replyBar;
        bool deletes;
        bool opensAuthor;
    };
    // Card 0 is the user's own story, card 1 the assistant's and card 2 another author's. The
    // viewer is closed after each case, so the next click reaches the bar.
    for (const Case& c : {Case{0, false, true, true}, Case{1, false, false, false}, Case{2, true, false, true}}) {
        ASSERT_NO_FATAL_FAILURE(openCard(c.card));
        EXPECT_EQ(isShown(u"storyReplyBar"_s), c.replyBar) << c.card;
        EXPECT_EQ(isShown(u"storyDelete"_s), c.deletes) << c.card;
        EXPECT_EQ(playback()->property("authorOpens").toBool(), c.opensAuthor) << c.card;
        QMetaObject::invokeMethod(viewer(), "close");
        settle();
    }
    ASSERT_NO_FATAL_FAILURE(openCard(1));
    EXPECT_EQ(text(u"storyViewerText"_s), u"✨ Đang hoạt động trên Tessaly@Orvex"_s);
    // The field exists even on the assistant's story, where its bar is hidden, so visibility has
    // to be tested on the bar.
    QQuickItem* field = item(u"storyReplyField"_s);
    ASSERT_NE(field, nullptr);
    QMetaObject::invokeMethod(viewer(), "close");
    settle();
    ASSERT_NO_FATAL_FAILURE(openCard(2));
    EXPECT_EQ(item(u"storyReplyField"_s)->property("placeholderText").toString(),
              u"Gửi tin nhắn trả lời Tác giả ann..."_s);
    // The key goes to the window and reaches the viewer through the focus, as a real key press
    // would.
    QTest::keyClick(&view_.window(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(viewer()->property("opened").toBool());
}

TEST_F(StoryViewerTest, AQuickReactionFloatsAndGoesAndAReplyIsSaidSentOnlyWhenItWent)
{
    ASSERT_NO_FATAL_FAILURE(showStories({story(u"o"_s, u"@ann:hs"_s, u"gradient:2"_s, 3)}));
    ASSERT_NO_FATAL_FAILURE(openCard(0));
    // Reactions are numbered from 0, so the third one is the flame.
    click(item(u"storyReaction_2"_s));
    EXPECT_TRUE(isShown(u"storyFloatingReaction"_s));
    EXPECT_EQ(playback()->property("floatingReaction").toString(), u"🔥"_s);
    advance(1000);
    EXPECT_FALSE(isShown(u"storyFloatingReaction"_s));

    QQuickItem* field = item(u"storyReplyField"_s);
    // Keyed by the name of the backend call; the text comes back after the colon of the viewer's
    // message.
    backend_->refusals.insert(u"sendText"_s, u"mất kết nối"_s);
    field->setProperty("text", u"  Đẹp quá  "_s);
    click(item(u"storyReplySend"_s));
    ASSERT_TRUE(awaitViewerMessage(u"Không thể gửi phản hồi: mất kết nối"_s)) << viewerMessage().toStdString();
    // A failed reply keeps the text exactly as typed, spaces included, and clears the sending
    // flag. The second click below depends on both, since nothing is typed again.
    EXPECT_EQ(field->property("text").toString(), u"  Đẹp quá  "_s);
    EXPECT_FALSE(playback()->property("sending").toBool());

    backend_->refusals.clear();
    hideSnackBar(item(u"storyViewerPanel"_s));
    click(item(u"storyReplySend"_s));
    ASSERT_TRUE(awaitViewerMessage(u"💬 Đã gửi tin nhắn phản hồi tới Tác giả ann!"_s)) << viewerMessage().toStdString();
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_TRUE(backend_->calls.last().startsWith(u"sendText !dm:example.org "_s)) << backend_->calls.last().toStdString();
    // The field held two spaces after the words, so ending in the bare words shows that the text
    // was trimmed before it was sent.
    EXPECT_TRUE(backend_->calls.last().endsWith(u"Đẹp quá"_s)) << backend_->calls.last().toStdString();
}

TEST_F(StoryViewerTest, AFailedDeletionSaysWhyAndTheStoryStaysInTheViewerAndTheBar)
{
    // Both stories are the user's own and share card 0, so the viewer has a second story to move
    // to.
    core::StoryItem first = story(u"m1"_s, kMe, u"gradient:1"_s, 2);
    core::StoryItem second = story(u"m2"_s, kMe, u"gradient:2"_s, 1);
    ASSERT_NO_FATAL_FAILURE(showStories({first, second}));
    ASSERT_NO_FATAL_FAILURE(openCard(0));
    backend_->refusals.insert(u"deleteStory"_s, u"máy chủ từ chối"_s);
    click(item(u"storyDelete"_s));
    ASSERT_TRUE(awaitViewerMessage(u"Không thể xóa tin 24h: máy chủ từ chối"_s)) << viewerMessage().toStdString();
    // The deletion was refused, so the viewer, the playback list, the feed state and the count on
    // the card must all still hold two stories.
    EXPECT_TRUE(viewer()->property("opened").toBool());
    EXPECT_EQ(playback()->property("count").toInt(), 2);
    EXPECT_EQ(shownId(), u"m1"_s);
    ASSERT_EQ(feed().state().stories.size(), 2);
    EXPECT_EQ(text(u"storyCountText"_s, item(u"storyCard_0"_s)), u"2 tin"_s);

    // Deleting the last of two shows the one left; deleting that closes the viewer.
    backend_->refusals.clear();
    click(item(u"storyNextZone"_s));
    click(item(u"storyDelete"_s));
    // The story goes after the backend has answered, so the count is polled instead of read right
    // after the click.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return playback()->property("count").toInt() == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(shownId(), u"m1"_s);
    click(item(u"storyDelete"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !viewer()->property("opened").toBool();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(feed().state().stories.isEmpty());
}

TEST_F(StoryViewerTest, APictureComesOnlyFromTheHomeserverAndOtherwiseTheGradientShows)
{
    struct Case {
        QString mediaUrl;
        QString fetched; // the start of the address fetched; empty: nothing
    };
    const QList<Case> cases{{u"mxc://hs/abc"_s, u"https://hs/_matrix/media/r0/download/hs/abc"_s},
                            {u"/home/someone/picture.png"_s, QString()},
                            {u"file:///home/someone/picture.png"_s, QString()},
                            {u"https://elsewhere.example/picture.png"_s, QString()}};
    QList<core::StoryItem> stories;
    // Each case gets an author of its own; stories by one author would share a card and the card
    // number would no longer match the case. The growing last argument keeps the cards in the
    // order of the cases.
    for (qsizetype i = 0; i < cases.size(); ++i)
        stories << story(u"s"_s + QString::number(i), u"@p"_s + QString::number(i) + u":hs"_s, cases[i].mediaUrl, 5 + i);
    ASSERT_NO_FATAL_FAILURE(showStories(stories));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Newest first: the first case is the first card.
        QQuickItem* card = item(u"storyCard_"_s + QString::number(i));
        QQuickItem* picture = find(u"storyPicture"_s, card);
        ASSERT_NE(picture, nullptr) << i;
        const QString fetched = picture->property("resolvedUrl").toString();
        // A local path, a file address and a foreign web address must resolve to nothing, so that
        // a story cannot make the client read or fetch them. The mxc address becomes a download
        // address on its server.
        if (cases[i].fetched.isEmpty()) {
            EXPECT_TRUE(fetched.isEmpty()) << fetched.toStdString();
        } else {
            EXPECT_TRUE(fetched.startsWith(cases[i].fetched)) << fetched.toStdString();
        }
        // Checked for the mxc story too: the gradient is there whether or not the picture has an
        // address.
        EXPECT_TRUE(find(u"storyGradient"_s, card)->isVisible()) << i;
    }
}

} // namespace
} // namespace tessaly::features::social
