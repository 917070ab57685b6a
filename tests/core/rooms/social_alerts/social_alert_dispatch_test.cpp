#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

class RecordingDisplay : public NotificationDisplay {
public:
    bool show(const DesktopNotification& notification) override
    {
        shown.push_back(notification);
        return true;
    }
    void withdraw(const QString& eventId, const QString& roomId) override { withdrawn.push_back({eventId, roomId}); }

    std::vector<DesktopNotification> shown;
    std::vector<std::pair<QString, QString>> withdrawn;
};

class SocialAlertDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PushNotificationService::instance().setDisplay(&display_);
        connection_ = QObject::connect(&InAppNotificationService::instance(), &InAppNotificationService::published,
                                       [this](const InAppNotification& banner) { banners_.push_back(banner); });
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }
    void TearDown() override
    {
        QObject::disconnect(connection_);
        PushNotificationService::instance().setDisplay(nullptr);
        InAppNotificationService::instance().clearOpenPostId(QStringLiteral("$post"));
    }

    static SocialDispatch dispatch(bool showPreview)
    {
        SocialAlert alert{.title = QStringLiteral("Nhật ký • Lan"),
                          .body = QStringLiteral("Lan vừa đăng một bài viết mới"),
                          .route = QStringLiteral("/posts/%24post"),
                          .kind = QStringLiteral("post"),
                          .postId = QStringLiteral("$post"),
                          .commentId = std::nullopt,
                          .key = QStringLiteral("post:$post"),
                          .avatarMxc = QStringLiteral("mxc://x/lan")};
        return {.alert = alert,
                .eventId = QStringLiteral("$event"),
                .roomId = QStringLiteral("!feed:x"),
                .senderId = QStringLiteral("@lan:x"),
                .senderName = QStringLiteral("Lan"),
                .senderAvatarUrl = QStringLiteral("http://x/lan.png"),
                .groupLabel = QString(),
                .receivedAt = QDateTime::fromMSecsSinceEpoch(1000),
                .ownUserId = QStringLiteral("@me:x"),
                .showMessagePreview = showPreview};
    }

    RecordingDisplay display_;
    std::vector<InAppNotification> banners_;
    QMetaObject::Connection connection_;
};

TEST_F(SocialAlertDispatchTest, WithoutPreviewsTheBannerHidesTextAndPictureButTheDesktopKeepsThem)
{
    for (const bool preview : {true, false}) {
        banners_.clear();
        display_.shown.clear();
        testing::awaitTask(dispatchSocialNotification(dispatch(preview)));
        ASSERT_EQ(banners_.size(), 1u) << preview;
        EXPECT_EQ(banners_[0].body, preview ? QStringLiteral("Lan vừa đăng một bài viết mới")
                                            : QStringLiteral("🔔 Bạn có thông báo Nhật ký mới"));
        EXPECT_EQ(banners_[0].avatarUrl.has_value(), preview);
        EXPECT_EQ(banners_[0].title, QStringLiteral("Lan"));
        EXPECT_EQ(banners_[0].roomName, QStringLiteral("Nhật ký"));
        EXPECT_EQ(banners_[0].type, QStringLiteral("social"));
        ASSERT_EQ(display_.shown.size(), 1u);
        EXPECT_EQ(display_.shown[0].body, QStringLiteral("Lan vừa đăng một bài viết mới"));
        EXPECT_EQ(display_.shown[0].senderAvatarMxc, QStringLiteral("mxc://x/lan"));
        EXPECT_EQ(display_.shown[0].roomName, QStringLiteral("Nhật ký"));
    }
}

TEST_F(SocialAlertDispatchTest, TheOpenPostInTheForegroundOnlyWithdrawsItsNotification)
{
    InAppNotificationService::instance().setOpenPostId(QStringLiteral("$post"));
    testing::awaitTask(dispatchSocialNotification(dispatch(true)));
    EXPECT_TRUE(banners_.empty());
    EXPECT_TRUE(display_.shown.empty());
    ASSERT_EQ(display_.withdrawn.size(), 1u);
    EXPECT_EQ(display_.withdrawn[0], std::make_pair(QStringLiteral("$event"), QStringLiteral("!feed:x")));

    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    testing::awaitTask(dispatchSocialNotification(dispatch(true)));
    EXPECT_EQ(banners_.size(), 1u);
    EXPECT_EQ(display_.shown.size(), 1u);
}

} // namespace
} // namespace tessaly::core
