/*
 * Checks how the post screen chooses between its loading, post and not-found bodies, and what it
 * does to the rest of the app while open. A post already in the feed shows at once; otherwise the
 * id goes to the resolver, whose answer may be a post, a comment's post, a profile or nothing.
 * Further tests cover reloading, changed parameters and the active-post slot that silences alerts.
 * That slot and the app lifecycle are reached through instance(), so their state is not tied to
 * one screen.
 */
#include "tests/features/social/post_detail_fixture.h"
#include "app/router_provider.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "platform/router/router.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/support/await_task.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

TEST_F(PostDetailTest, AColdStartShowsTheLoadingCardUntilTheIdResolvesToAPost)
{
    // Holding the lookup keeps the screen in its loading state for as long as the checks need.
    resolver_->holdResolution = true;
    openScreen(kPost, {}, u"!hint:hs"_s);
    EXPECT_EQ(body(), u"loading"_s) << "already on the first frame";
    EXPECT_TRUE(isShown(u"postDetailLoading"_s));
    EXPECT_EQ(text(u"stateCardTitle"_s, item(u"postDetailLoading"_s)), u"Đang tải bài viết Nhật ký..."_s);
    EXPECT_EQ(text(u"stateCardHint"_s, item(u"postDetailLoading"_s)),
              u"Đang đồng bộ bài viết & bình luận từ máy chủ Matrix"_s);
    EXPECT_EQ(title(), u"Chi tiết bài viết"_s);
    EXPECT_EQ(resolver_->resolvedIds, QStringList{kPost});
    EXPECT_EQ(resolver_->hints, QStringList{u"!hint:hs"_s});

    // The group name is given with spaces around it, and the header must show it trimmed.
    ASSERT_NO_FATAL_FAILURE(answerResolution(core::ResolvedSocialPost{.post = wallPost(u"  Phòng Kỹ thuật "_s)}));
    EXPECT_EQ(body(), u"post"_s);
    EXPECT_TRUE(isShown(u"postDetailBody"_s));
    EXPECT_FALSE(isShown(u"postDetailLoading"_s));
    EXPECT_EQ(title(), u"Bài viết của Lan Anh"_s);
    EXPECT_TRUE(isShown(u"postDetailGroup"_s));
    EXPECT_EQ(text(u"postDetailGroupName"_s), u"Phòng Kỹ thuật"_s);
    EXPECT_EQ(item(u"commentField"_s)->property("placeholderText").toString(),
              u"Viết bình luận... (Enter để gửi, Ctrl+V dán ảnh)"_s);
}

TEST_F(PostDetailTest, APostTheFeedHoldsShowsAtOnceMarksItsNotificationsReadAndFetchesItsComments)
{
    resolver_->roomsWithHistory = {u"!hint:hs"_s};
    core::FeedState state;
    state.posts = {wallPost()};
    // Two notifications for different posts: n1 must become read, while n2 shows that the others
    // are left alone.
    state.notifications = {core::SocialNotificationItem({.id = u"n1"_s, .postId = kPost, .type = u"comment"_s}),
                           core::SocialNotificationItem({.id = u"n2"_s, .postId = u"$other"_s, .type = u"comment"_s})};
    setState(state);
    openScreen(kPost, {}, u"!hint:hs"_s);
    EXPECT_EQ(body(), u"post"_s);
    EXPECT_TRUE(resolver_->resolvedIds.isEmpty()) << "nothing to resolve";
    EXPECT_FALSE(isShown(u"postDetailGroup"_s)) << "a post without a group";
    // The mark is set some time after the screen opens, so the test waits for it before it looks
    // at n2.
    ASSERT_TRUE(until([&] { return feed().state().notifications.front().isRead(); }));
    EXPECT_FALSE(feed().state().notifications.back().isRead());
    EXPECT_EQ(resolver_->historyRequests, QStringList{u"!hint:hs:60"_s}) << "the room hint first";
}

TEST_F(PostDetailTest, PullingTheCommentsDownLoadsThemAgain)
{
    // The post's own room has the history this time, as the screen is opened without a room hint.
    resolver_->roomsWithHistory = {kWall};
    setPost(wallPost());
    openScreen(kPost);
    // The load made on opening has to be recorded first, or it could be mistaken for the one
    // caused by the pull.
    ASSERT_TRUE(until([&] { return resolver_->historyRequests.size() == 1; }));
    QQuickItem* list = item(u"postDetailThreads"_s);
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, from);
    // Twelve moves of 25 pixels, 16 ms apart, make a 300 pixel drag; a single jump would not give
    // the list a gradual pull to follow.
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(&view_.window(), from + QPoint(0, 25 * step));
        advance(16);
    }
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, from + QPoint(0, 300));
    ASSERT_TRUE(until([&] { return resolver_->historyRequests.size() == 2; }));
    EXPECT_EQ(resolver_->historyRequests.last(), kWall + u":60"_s);
    // The pull must also end by itself once the comments have loaded, or its indicator would stay.
    ASSERT_TRUE(until([&] { return !detail()->property("pulling").toBool(); }));
}

TEST_F(PostDetailTest, AnIdThatResolvesToNothingShowsNotFoundAndTheReloadForcesAFeedRefresh)
{
    openScreen(u"$gone"_s);
    ASSERT_TRUE(until([&] { return body() == u"notFound"_s; }));
    QQuickItem* card = item(u"postDetailNotFound"_s);
    EXPECT_TRUE(isShown(u"postDetailNotFound"_s));
    EXPECT_EQ(text(u"stateCardTitle"_s, card), u"Không tìm thấy bài viết"_s);
    EXPECT_EQ(text(u"stateCardHint"_s, card),
              u"Bài viết có thể đã bị xóa hoặc bạn không có quyền xem nội dung này."_s);
    EXPECT_EQ(title(), u"Chi tiết bài viết"_s);

    click(find(u"stateCardAction"_s, card));
    // The first entry comes from opening the screen, the second from the click.
    ASSERT_TRUE(until([&] { return resolver_->resolvedIds.size() == 2; })) << "the reload resolves again";
    EXPECT_EQ(body(), u"notFound"_s);
    // Only isLoading changes here; the feed still has no post, so the body follows the loading
    // flag alone.
    core::FeedState loading = feed().state();
    loading.isLoading = true;
    setState(loading);
    EXPECT_EQ(body(), u"loading"_s) << "while the feed loads, the post may still come";
}

TEST_F(PostDetailTest, TheRefreshButtonResolvesOnlyWhileNoPostIsShown)
{
    setPost(wallPost());
    openScreen(kPost);
    click(item(u"postDetailRefresh"_s));
    EXPECT_TRUE(resolver_->resolvedIds.isEmpty()) << "with the post shown only the comments load again";
    EXPECT_EQ(body(), u"post"_s);

    // Takes the post out of the feed while the screen is open; this must not start a lookup, as
    // the single id recorded below confirms.
    setPost(std::nullopt);
    EXPECT_EQ(body(), u"notFound"_s) << "a post that vanished";
    resolver_->holdResolution = true;
    click(item(u"postDetailRefresh"_s));
    EXPECT_EQ(resolver_->resolvedIds, QStringList{kPost});
    EXPECT_EQ(body(), u"loading"_s);
    // No answer makes the held lookup throw, so this takes the error path and not that of an empty
    // result.
    ASSERT_NO_FATAL_FAILURE(answerResolution(std::nullopt));
    EXPECT_EQ(body(), u"notFound"_s) << "a failed resolution is only logged";
}

TEST_F(PostDetailTest, ACommentsIdBecomesThePostsTargetAndAProfileLikeReplacesTheLocation)
{
    // The comment id comes with spaces around it and must be trimmed to $c2 before it can match a
    // comment.
    resolver_->resolved = core::ResolvedSocialPost{.post = wallPost(), .resolvedCommentId = u" $c2 "_s};
    openScreen(u"$c2-reaction"_s);
    ASSERT_TRUE(until([&] { return body() == u"post"_s; }));
    // The screen was opened with another id, so the post's own id has to take its place here and
    // in the active-post slot below.
    EXPECT_EQ(detail()->property("effectivePostId").toString(), kPost);
    EXPECT_EQ(detail()->property("targetCommentId").toString(), u"$c2"_s);
    EXPECT_EQ(detail()->property("commentSortMode").toString(), u"Tất cả bình luận"_s);
    EXPECT_EQ(text(u"commentSortLabel"_s), u"Tất cả bình luận"_s);
    EXPECT_EQ(core::InAppNotificationService::instance().activePostId(), kPost);
    closeScreen();

    // Starting from /feed makes the redirect visible as a change of location.
    providers_.read(app::routerProvider).go(u"/feed"_s);
    resolver_->resolved = core::ResolvedSocialPost{.resolvedProfileUserId = u"@lan:hs"_s};
    // The first half left a post in the feed; it is removed so that the second screen starts
    // without one.
    setPost(std::nullopt);
    openScreen(u"profile_like:@lan:hs"_s);
    ASSERT_TRUE(until([&] { return providers_.read(app::routerProvider).current().location.text != u"/feed"_s; }));
    // The user id is escaped in the path: @ becomes %40 and the colon becomes %3A.
    EXPECT_EQ(providers_.read(app::routerProvider).current().location.text, u"/user/%40lan%3Ahs"_s);
}

TEST_F(PostDetailTest, NewParametersStartOverForTheNewPostButKeepTheSort)
{
    setPost(wallPost());
    // Opening with a target comment switches the sort to all comments, which gives the test a sort
    // to see kept later.
    openScreen(kPost, u"$c1"_s);
    EXPECT_EQ(detail()->property("commentSortMode").toString(), u"Tất cả bình luận"_s);
    resolver_->holdResolution = true;
    QQuickItem* screen = item(u"page"_s);
    // The three properties change one after the other with nothing run in between; exactly one
    // recorded lookup, with the new hint, shows that they were taken together.
    screen->setProperty("postId", u"$other"_s);
    screen->setProperty("commentId", QString());
    screen->setProperty("roomId", u"!elsewhere:hs"_s);
    ASSERT_TRUE(until([&] { return resolver_->resolvedIds == QStringList{u"$other"_s}; })) << "one start for the three";
    EXPECT_EQ(resolver_->hints, QStringList{u"!elsewhere:hs"_s});
    EXPECT_EQ(body(), u"loading"_s);
    EXPECT_EQ(detail()->property("effectivePostId").toString(), u"$other"_s);
    // The old target belongs to the previous post and must be dropped, although the sort it
    // brought stays.
    EXPECT_TRUE(detail()->property("targetCommentId").toString().isEmpty());
    EXPECT_EQ(detail()->property("commentSortMode").toString(), u"Tất cả bình luận"_s);
    EXPECT_EQ(core::InAppNotificationService::instance().activePostId(), u"$other"_s);
    closeScreen();
    // Closing clears the slot under the new id, not the one the screen was first opened with.
    EXPECT_FALSE(core::InAppNotificationService::instance().activePostId().has_value());
}

TEST_F(PostDetailTest, TheNotificationRouteWithoutAnIdEndsNotFoundAfterOneAttempt)
{
    openScreen(QString(), {}, {}, u"PostNotificationScreen"_s);
    // The empty id still has to leave the loading state, although there is no lookup whose end
    // could do it.
    ASSERT_TRUE(until([&] { return body() == u"notFound"_s; }));
    EXPECT_TRUE(resolver_->resolvedIds.isEmpty()) << "a blank id is never looked up";
    EXPECT_TRUE(isShown(u"postDetailNotFound"_s));
}

// While the screen shows the post, its social alerts raise neither a banner nor a desktop
// notification; once it closed they do, unless another post screen took the slot.
TEST_F(PostDetailTest, TheShownPostsAlertsAreSilentUntilTheScreenCloses)
{
    // Fixes the app state for all dispatches, so that only the screen's being open or closed
    // differs between them.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    core::RecordedAlerts recorded;
    // Both alerts are alike but for the event id, so a different outcome cannot come from their
    // content.
    const auto alert = [](const QString& eventId) {
        core::SocialAlert social{.title = u"Nhật ký • Bình"_s,
                                 .body = u"Bình đã bình luận bài viết của bạn"_s,
                                 .route = u"/posts/%24post-1"_s,
                                 .kind = u"comment"_s,
                                 .postId = kPost,
                                 .commentId = u"$c9"_s,
                                 .key = u"comment:$c9"_s};
        return core::SocialDispatch{.alert = social, .eventId = eventId, .roomId = kWall, .senderName = u"Bình"_s,
                                    .senderAvatarUrl = QString(), .groupLabel = QString(), .showMessagePreview = true};
    };
    auto& inApp = core::InAppNotificationService::instance();
    setPost(wallPost());
    openScreen(kPost);
    EXPECT_EQ(inApp.activePostId(), kPost);
    tessaly::testing::awaitTask(core::dispatchSocialNotification(alert(u"$e1"_s)));
    EXPECT_TRUE(recorded->banners.empty());
    EXPECT_TRUE(recorded->desktop.empty());

    closeScreen();
    EXPECT_FALSE(inApp.activePostId().has_value());
    // The same kind of alert for the same post now gets through once to each channel, as the slot
    // is empty.
    tessaly::testing::awaitTask(core::dispatchSocialNotification(alert(u"$e2"_s)));
    EXPECT_EQ(recorded->banners.size(), 1u);
    EXPECT_EQ(recorded->desktop.size(), 1u);

    openScreen(kPost);
    // Writes another id into the slot while this screen is open, as a second post screen would.
    // Closing may clear only the screen's own id.
    inApp.setActivePostId(u"$another"_s);
    closeScreen();
    EXPECT_EQ(inApp.activePostId(), u"$another"_s) << "the screen that took the slot keeps it";
    // Nothing else here would clear this id, so the test does it and leaves the slot empty.
    inApp.clearActivePostId(u"$another"_s);
}

} // namespace
} // namespace tessaly::features::social
