/*
 * Drives three places that show a post's or story's media: the paged viewer, the story popup and
 * the video player widget on its own. Viewer tests write a feed state first, open the viewer at a
 * page index, then send keys, wheel events or a new state and read the title and item properties.
 * The player test builds the widget directly and follows its SocialVideoPlayback object, whose
 * state changes arrive asynchronously and are therefore waited for. Tests that build several
 * scenes in a loop delete the old one themselves before the next.
 */
#include "core/utils/debug_console.h"
#include "features/social/widgets/social_video_playback.h"
#include "shared/widgets/media/media_zoom_state.h"
#include "tests/features/social/feed_scene_fixture.h"
#include "tests/support/environment_scope.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using State = SocialVideoPlayback::State;

// The media viewer of a post, the stories' film and the player over the
// user's own file, offscreen over feed states the test writes.
class PostMediaViewerViewTest : public FeedSceneTest {
protected:
    PostMediaViewerViewTest() : FeedSceneTest({800, 600}) {}

    // Types may be fewer than addresses: a page beyond the end of the list has no declared type
    // and is judged by its address.
    static core::PostDto withMedia(const QString& id, QStringList urls, QStringList types = {})
    {
        return post(id, u"@ann:hs"_s).copyWith({.mediaTypes = std::move(types), .mediaUrls = std::move(urls)});
    }
    void showViewer(const QString& postId, int initialIndex)
    {
        show(u"import Tessaly.Social\nPostMediaViewerScreen { objectName: \"page\"; anchors.fill: parent; "
             u"postId: \"%1\"; initialIndex: %2 }"_s.arg(postId)
                 .arg(initialIndex));
        // Key presses go to the item with active focus, so without this the arrow keys would not
        // reach the pager.
        item(u"page"_s)->forceActiveFocus();
    }
    void setPosts(QList<core::PostDto> posts)
    {
        core::FeedState state;
        state.posts = std::move(posts);
        setState(std::move(state));
    }
    // Sends a single event for all notches, 120 angle units each, aimed at the middle of the
    // target in window coordinates. Positive notches zoom in, negative ones zoom out.
    void wheel(QQuickItem* target, int notches)
    {
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QWheelEvent event(at, view_.window().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view_.window(), &event);
        settle();
    }
    SocialVideoPlayback* playbackOf(QQuickItem* widget)
    {
        return widget ? widget->property("playback").value<SocialVideoPlayback*>() : nullptr;
    }

    QTemporaryDir temporaryRoot_;
    // Declared after temporaryRoot_ because its initializer reads that folder's path, and members
    // are built in order of declaration. It is also destroyed first, while the folder still
    // exists.
    tessaly::testing::EnvironmentScope tmpdir_{"TMPDIR", temporaryRoot_.path().toUtf8()};
};

TEST_F(PostMediaViewerViewTest, TheTitleCountsThePagesAndFollowsTheFeedState)
{
    // Five addresses but two types: pages 2 to 4 have none, and of these just the one marked
    // '#video.mp4' must become a film.
    setPosts({withMedia(u"p1"_s, {u"mxc://hs/a"_s, u"mxc://hs/b"_s, u"mxc://hs/c#video.mp4"_s, u"mxc://hs/d"_s,
                                  u"mxc://hs/e"_s},
                        {u"image"_s, u"image"_s})});
    // The index counts from 0 and the title from 1, so index 1 reads '2/5'. The macro is needed
    // because a fatal failure inside the helper returns from the helper alone.
    ASSERT_NO_FATAL_FAILURE(showViewer(u"p1"_s, 1));
    EXPECT_EQ(text(u"postMediaTitle"_s), u"2/5"_s);
    EXPECT_FALSE(shown(find(u"postMediaEmpty"_s, view_.window().contentItem())));

    view_.sendKey(Qt::Key_Right);
    settle();
    EXPECT_EQ(text(u"postMediaTitle"_s), u"3/5"_s);
    QQuickItem* film = item(u"postMediaVideo_2"_s);
    ASSERT_NE(film, nullptr) << "a #video marker makes a film without a type";
    EXPECT_FALSE(film->property("autoplay").toBool()) << "only the page first shown starts by itself";
    EXPECT_TRUE(film->property("showsControls").toBool());
    EXPECT_EQ(find(u"postMediaVideo_1"_s, view_.window().contentItem()), nullptr);

    // Two more steps lead from '3/5' to the last page, '5/5'. The list then shrinks to two, so the
    // current index 4 no longer exists and has to fall back to 1, shown as '2/2'.
    view_.sendKey(Qt::Key_Right);
    view_.sendKey(Qt::Key_Right);
    setPosts({withMedia(u"p1"_s, {u"mxc://hs/a"_s, u"mxc://hs/b"_s})});
    EXPECT_EQ(text(u"postMediaTitle"_s), u"2/2"_s) << "a list that shrank keeps a page that is there";
}

TEST_F(PostMediaViewerViewTest, TheFilmOpenedFirstStartsByItself)
{
    // Here the address has no marker and the declared type 'video' alone makes the second page a
    // film. Being the page opened first, it starts by itself, unlike a film reached by paging.
    setPosts({withMedia(u"p1"_s, {u"mxc://hs/a"_s, u"mxc://hs/clip"_s}, {u"image"_s, u"video"_s})});
    ASSERT_NO_FATAL_FAILURE(showViewer(u"p1"_s, 1));
    EXPECT_EQ(text(u"postMediaTitle"_s), u"2/2"_s);
    QQuickItem* film = item(u"postMediaVideo_1"_s);
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->property("autoplay").toBool());
}

TEST_F(PostMediaViewerViewTest, WithoutMediaOrPostThePageSaysSo)
{
    setPosts({post(u"bare"_s, u"@ann:hs"_s)});
    // 'bare' is in the feed without media and 'missing' is not in the feed at all; both must give
    // the same message, hide the count and still offer the way back.
    for (const QString& postId : {u"bare"_s, u"missing"_s}) {
        SCOPED_TRACE(postId.toStdString());
        ASSERT_NO_FATAL_FAILURE(showViewer(postId, 0));
        EXPECT_TRUE(shown(item(u"postMediaEmpty"_s)));
        EXPECT_EQ(text(u"postMediaEmpty"_s), u"Không có nội dung đa phương tiện để hiển thị"_s);
        EXPECT_FALSE(item(u"postMediaTitle"_s)->isVisible());
        EXPECT_TRUE(shown(item(u"postMediaBack"_s)));
        // The next pass builds a scene of its own, so this one is removed here and the pointer
        // cleared, leaving no pointer to a deleted item.
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(PostMediaViewerViewTest, APictureZoomsBetweenHalfAndFourTimes)
{
    setPosts({withMedia(u"p1"_s, {u"mxc://hs/a"_s})});
    ASSERT_NO_FATAL_FAILURE(showViewer(u"p1"_s, 0));
    QQuickItem* picture = item(u"postMediaPicture_0"_s);
    ASSERT_NE(picture, nullptr);
    auto* zoom = picture->property("zoom").value<widgets::MediaZoomState*>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_DOUBLE_EQ(zoom->scale(), 1.0);
    wheel(picture, 3);
    // Three notches give 1.2 × 1.2 × 1.2 = 1.728, that is a factor of 1.2 a notch starting from
    // 1.0.
    EXPECT_NEAR(zoom->scale(), 1.728, 1e-9);
    EXPECT_FALSE(item(u"postMediaPager"_s)->property("interactive").toBool()) << "a zoomed picture pans, not pages";
    // Twenty more notches would reach about 66 at that rate, so the result shows the upper limit;
    // the forty back would fall far below 0.5 and show the lower one.
    wheel(picture, 20);
    EXPECT_DOUBLE_EQ(zoom->scale(), 4.0);
    wheel(picture, -40);
    EXPECT_DOUBLE_EQ(zoom->scale(), 0.5);
}

TEST_F(PostMediaViewerViewTest, AVideoStoryPlaysInThePlayerWithoutControls)
{
    ASSERT_NO_FATAL_FAILURE(showScreen(u"FeedScreen"_s));
    core::FeedState state;
    state.isPublicFeedJoined = true;
    // The story is recognised as a film through the '#video.mp4' marker, which must still be in
    // the address the player receives.
    state.stories = {story(u"v"_s, u"@ann:hs"_s, u"mxc://hs/clip#video.mp4"_s)};
    setState(std::move(state));
    click(item(u"storyCard_0"_s));
    ASSERT_TRUE(popup(u"storyViewer"_s)->property("opened").toBool());
    QQuickItem* film = item(u"storyVideo"_s);
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(film->property("url").toString(), u"mxc://hs/clip#video.mp4"_s);
    EXPECT_TRUE(film->property("autoplay").toBool());
    EXPECT_FALSE(film->property("showsControls").toBool());
    EXPECT_FALSE(film->property("localPreview").toBool());
}

// A picked film plays from disk only as the user's own; "Thử lại" starts over.
TEST_F(PostMediaViewerViewTest, OnlyTheOwnPickedFilePlaysFromDisk)
{
    const QString path = QStringLiteral(TESSALY_VIDEO_FIXTURE);
    // Both passes use the same file and the same address; localPreview is the one difference, so
    // it alone decides between Ready and Failed.
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        // The capture starts before the widget is built, because the refusal is logged while the
        // widget sets itself up.
        core::DebugConsoleCapture console;
        show(u"import Tessaly.Social\nSocialVideoPlayerWidget { objectName: \"film\"; width: 320; height: 240; "
             u"url: \"%1\"; localPreview: %2; autoplay: true }"_s.arg(QUrl::fromLocalFile(path).toString())
                 .arg(own ? u"true"_s : u"false"_s));
        SocialVideoPlayback* playback = playbackOf(item(u"film"_s));
        ASSERT_NE(playback, nullptr);
        const State expected = own ? State::Ready : State::Failed;
        ASSERT_TRUE(QTest::qWaitFor([&] { return playback->state() == expected; }, tessaly::testing::kAwaitCeilingMs));
        if (own) {
            // Ready and playing are separate steps: autoplay may start a moment after the film is
            // ready, so it gets a wait of its own.
            ASSERT_TRUE(QTest::qWaitFor([&] { return playback->playing(); }, tessaly::testing::kAwaitCeilingMs));
            EXPECT_TRUE(shown(item(u"socialVideoReady"_s)));
            EXPECT_FALSE(item(u"socialVideoPlayOverlay"_s)->isVisible());
            click(item(u"socialVideoReady"_s));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !playback->playing(); }, tessaly::testing::kAwaitCeilingMs));
            EXPECT_TRUE(item(u"socialVideoPlayOverlay"_s)->isVisible()) << "a tap pauses";
        } else {
            EXPECT_EQ(text(u"socialVideoErrorText"_s), u"Không thể phát video này"_s);
            const QString diagnostic = u"⚠️ SocialVideoPlayerWidget init error: "_s
                                       u"the address is neither a homeserver film nor the own file"_s;
            // The whole list is compared, so a second or different line during setup fails the
            // test as well.
            EXPECT_EQ(console.lines(), QStringList{diagnostic});
            click(item(u"socialVideoRetry"_s));
            // The state is Failed both before and after the retry and cannot show that anything
            // happened; the second copy of the line does.
            EXPECT_EQ(console.lines(), (QStringList{diagnostic, diagnostic})) << "the retry set it up again";
            EXPECT_EQ(playback->state(), State::Failed);
        }
        delete scene_;
        scene_ = nullptr;
    }
}

} // namespace
} // namespace tessaly::features::social
