/*
 * Feeds one fixed social alert through dispatchSocialNotification and checks what reaches the
 * in-app banner and what reaches the desktop notification. The recorder collects both, along with
 * the ids of withdrawn notifications. App state, the open post and the memory of shown events live
 * in process-wide services, so the fixture and the loop set them back between dispatches.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// SetUp puts the app in the foreground because the second test leaves it paused. TearDown closes
// "$post", since an open post would swallow the banners of a later test that uses the same alert.
class SocialAlertDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed); }
    void TearDown() override { InAppNotificationService::instance().clearActivePostId(QStringLiteral("$post")); }

    // Builds the same event each time and varies only the preview flag, so a difference between
    // two dispatches comes from that flag. The route holds the post id percent-encoded: "$post"
    // becomes "%24post".
    static SocialDispatch dispatch(bool showPreview)
    {
        SocialAlert alert{.title = QStringLiteral("Nhật ký • Lan"),
                          .body = QStringLiteral("Lan vừa đăng một bài viết mới"),
                          .route = QStringLiteral("/posts/%24post"),
                          .kind = QStringLiteral("post"),
                          .postId = QStringLiteral("$post"),
                          .commentId = std::nullopt,
                          .key = QStringLiteral("post:$post")};
        return {.alert = alert,
                .eventId = QStringLiteral("$event"),
                .roomId = QStringLiteral("!feed:x"),
                .senderName = QStringLiteral("Lan"),
                .senderAvatarUrl = QStringLiteral("http://x/lan.png"),
                .groupLabel = QString(),
                .showMessagePreview = showPreview};
    }

    RecordedAlerts recorded_;
};

TEST_F(SocialAlertDispatchTest, WithoutPreviewsTheBannerHidesTextAndPictureButTheDesktopKeepsThem)
{
    // Runs with previews first, then without; the counts taken before each dispatch prove that it
    // added exactly one banner and one desktop notification.
    for (const bool preview : {true, false}) {
        // The same event twice within 15 s would be one card.
        PushNotificationService::instance().forgetShownForTesting();
        const size_t banners = recorded_->banners.size();
        const size_t shown = recorded_->desktop.size();
        testing::awaitTask(dispatchSocialNotification(dispatch(preview)));
        ASSERT_EQ(recorded_->banners.size(), banners + 1) << preview;
        const InAppNotification& banner = recorded_->banners.back();
        // Without previews a general sentence replaces the text, and the avatar is left out too;
        // title, room name and route stay the same.
        EXPECT_EQ(banner.body, preview ? QStringLiteral("Lan vừa đăng một bài viết mới")
                                       : QStringLiteral("🔔 Bạn có thông báo Nhật ký mới"));
        EXPECT_EQ(banner.avatarUrl.has_value(), preview);
        EXPECT_EQ(banner.title, QStringLiteral("Lan"));
        EXPECT_EQ(banner.roomName, QStringLiteral("Nhật ký"));
        EXPECT_EQ(banner.type, QStringLiteral("social"));
        EXPECT_EQ(banner.route, QStringLiteral("/posts/%24post"));
        EXPECT_EQ(banner.postId, QStringLiteral("$post"));
        ASSERT_EQ(recorded_->desktop.size(), shown + 1);
        const SystemNotification& desktop = recorded_->desktop.back();
        EXPECT_EQ(desktop.body, QStringLiteral("Lan vừa đăng một bài viết mới"));
        EXPECT_EQ(desktop.title, QStringLiteral("Nhật ký • Lan"));
        // The notification id derives from the event id, which is what lets a later dispatch for
        // the same event withdraw it.
        EXPECT_EQ(desktop.id, RecordedAlerts::idOfEvent(QStringLiteral("$event")));
        const NotificationPayload target = NotificationPayload::decode(desktop.payload);
        EXPECT_EQ(target.roomId, QStringLiteral("!feed:x"));
        EXPECT_EQ(target.eventId, QStringLiteral("$event"));
        EXPECT_EQ(target.route, QStringLiteral("/posts/%24post"));
    }
}

TEST_F(SocialAlertDispatchTest, TheOpenPostInTheForegroundOnlyWithdrawsItsNotification)
{
    // The open post must match the alert's postId for the banner to be dropped.
    InAppNotificationService::instance().setActivePostId(QStringLiteral("$post"));
    testing::awaitTask(dispatchSocialNotification(dispatch(true)));
    EXPECT_TRUE(recorded_->banners.empty());
    EXPECT_TRUE(recorded_->desktop.empty());
    // Exactly one withdrawal, for this event's id, and nothing shown in its place.
    EXPECT_EQ(recorded_->withdrawn, std::vector<int>{RecordedAlerts::idOfEvent(QStringLiteral("$event"))});

    // In the background the desktop notification shows; the in-app stream still drops the open post's item.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    // The same event can go again without forgetting it first, as the foreground dispatch showed
    // no card.
    testing::awaitTask(dispatchSocialNotification(dispatch(true)));
    EXPECT_TRUE(recorded_->banners.empty());
    EXPECT_EQ(recorded_->desktop.size(), 1u);
}

} // namespace
} // namespace tessaly::core
