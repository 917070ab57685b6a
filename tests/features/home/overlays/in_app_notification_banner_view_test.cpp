/*
 * Checks where a tapped notification leads and how the banner behaves on screen. The first part is
 * a table over bannerTargetOf, which turns a notification into a route and a flag for going on top
 * of the current page or replacing it. The view tests send notifications through the process-wide
 * service and watch the controller and the card react. Whatever a test leaves in that service,
 * such as the active room, carries over to the next one and has to be cleared.
 */
#include "app/app_root.h"
#include "core/notifications/in_app_notification_service.h"
#include "features/home/overlays/in_app_notification_banner_controller.h"
#include "platform/state/provider_container.h"
#include "tests/features/home/overlays/overlay_scene.h"
#include "tests/support/next_signal.h"
#include "tests/support/view_shots.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

// Takes UTF-8 text and gives each notification the same event id, so the results differ only by
// room, title, body and whatever a test sets afterwards.
core::InAppNotification item(const char* roomId, const char* title, const char* body)
{
    core::InAppNotification notification{QString::fromUtf8(body), QStringLiteral("$e"), QString::fromUtf8(roomId),
                                         QString::fromUtf8(title)};
    notification.forceShow = true;
    return notification;
}

TEST(InAppNotificationBannerTargetTest, LeadsToTheRoomPostOrRouteTheBannerNames)
{
    // An empty target means that a tap leads nowhere. In a BannerTarget the flag is true for a
    // page put on top and false for one that replaces the current page.
    struct Case {
        const char* name;
        core::InAppNotification item;
        bool desktop;
        std::optional<BannerTarget> target;
    };
    auto social = [](const char* roomId, std::optional<QString> postId) {
        core::InAppNotification notification = item(roomId, "Lan", "bài mới");
        notification.type = QStringLiteral("social");
        notification.postId = std::move(postId);
        return notification;
    };
    auto routed = [](const char* route) {
        core::InAppNotification notification = item("!r:hs", "Lan", "x");
        notification.route = QString::fromUtf8(route);
        return notification;
    };
    // Ids are percent-encoded, so "!r/x:hs" becomes "%21r%2Fx%3Ahs" and its slash cannot split the
    // route. The window width decides between replacing and stacking for a chat, while the feed
    // replaces even in a narrow window and a post goes on top even in a wide one. A post id with
    // the text "null" counts as none. Without a post id, the room id "social_post:$p" supplies
    // "$p", and the route then carries no roomId.
    const Case cases[] = {
        {"a message in a wide window replaces the page", item("!r/x:hs", "Lan", "chào"), true,
         BannerTarget{QStringLiteral("/chat/%21r%2Fx%3Ahs"), false}},
        {"a message in a narrow window goes on top", item("!r:hs", "Lan", "chào"), false,
         BannerTarget{QStringLiteral("/chat/%21r%3Ahs"), true}},
        {"no room, nothing", item("", "Lan", "chào"), true, std::nullopt},
        {"the feed route replaces", routed(" /feed "), false, BannerTarget{QStringLiteral("/feed"), false}},
        {"another route goes on top", routed("/settings/devices"), true,
         BannerTarget{QStringLiteral("/settings/devices"), true}},
        {"a post without id opens the feed", social("!wall:hs", QStringLiteral("null")), true,
         BannerTarget{QStringLiteral("/feed"), false}},
        {"a post key without post id opens the post alone", social("social_post:$p", std::nullopt), true,
         BannerTarget{QStringLiteral("/posts/%24p"), true}},
        {"a post in its room", social("!wall:hs", QStringLiteral("$p")), true,
         BannerTarget{QStringLiteral("/posts/%24p?roomId=%21wall%3Ahs"), true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bannerTargetOf(c.item, c.desktop), c.target) << c.name;
}

// The banner over a view that counts its clicks, fed by the process's in-app
// notification service. Any QML warning fails.
class InAppNotificationBannerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        scene_ = testing::createOverlayScene(view_, "InAppNotificationListener");
        ASSERT_NE(scene_, nullptr);
        // The controller is a QObject inside the scene, so findChild reaches it. The card is
        // searched for through the visual tree from the window's root, which includes the overlay
        // layer.
        banner_ = scene_->findChild<InAppNotificationBannerController*>(QStringLiteral("inAppNotificationBanner"));
        card_ = testing::findOverlayItem(view_, QStringLiteral("inAppNotificationCard"));
        ASSERT_TRUE(banner_ && card_);
    }
    void TearDown() override
    {
        // Destroyed before the warnings are read, so that those raised on the way out count as
        // well. After a failed SetUp the pointer may still be null, and deleting null does
        // nothing.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }
    QString textOf(const char* name)
    {
        return testing::findOverlayItem(view_, QString::fromLatin1(name))->property("text").toString();
    }

    // The root takes the providers by reference, so they come first; the window comes last of the
    // three and is therefore destroyed before both.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 600)};
    QQuickItem* scene_ = nullptr;
    InAppNotificationBannerController* banner_ = nullptr;
    QQuickItem* card_ = nullptr;
};

TEST_F(InAppNotificationBannerViewTest, TheNewestNotificationReplacesTheBannerAndATapOpensItsRoom)
{
    auto first = item("!nhom:hs", "Lan", "Chào cả nhóm");
    first.roomName = QStringLiteral("Nhóm dự án");
    core::InAppNotificationService::instance().notify(first);
    // Visible is not enough: the card counts as shown only at full opacity, which also keeps the
    // saved picture from catching it half faded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card_->isVisible() && card_->opacity() == 1.0; },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(textOf("inAppNotificationTitle"), QStringLiteral("Lan"));
    EXPECT_EQ(textOf("inAppNotificationBody"), QStringLiteral("Chào cả nhóm"));
    EXPECT_EQ(textOf("inAppNotificationRoom"), QStringLiteral("Nhóm dự án"));
    testing::saveViewShot(view_.window(), QStringLiteral("in_app_notification_banner"));

    core::InAppNotificationService::instance().notify(item("!riêng:hs", "Minh", "Tối nay rảnh không?"));
    // No wait stands between notify and this check, so the new text must be in place by the time
    // notify returns.
    EXPECT_EQ(textOf("inAppNotificationTitle"), QStringLiteral("Minh"));
    // The label is found even while hidden, because the search goes by name and ignores
    // visibility. Its parent is the chip, and that is what must be hidden.
    EXPECT_FALSE(testing::findOverlayItem(view_, QStringLiteral("inAppNotificationRoom"))->parentItem()->isVisible())
        << "no room chip without a room name";

    QSignalSpy navigate(banner_, &InAppNotificationBannerController::navigate);
    banner_->open(true);
    ASSERT_EQ(navigate.size(), 1);
    // The encoding works on UTF-8 bytes, so "ê" becomes "%C3%AA". The second argument is false, as
    // in the table's case of a message in a wide window: the chat replaces the page.
    EXPECT_EQ(navigate.front().at(0).toString(), QStringLiteral("/chat/%21ri%C3%AAng%3Ahs"));
    EXPECT_FALSE(navigate.front().at(1).toBool());
    EXPECT_EQ(core::InAppNotificationService::instance().activeRoomId(), QStringLiteral("!riêng:hs"));
    EXPECT_FALSE(banner_->shown());
    // shown() turns false at once, while the card needs time to leave, so its visibility is waited
    // for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card_->isVisible(); },
                                tessaly::testing::kAwaitCeilingMs))
        << "the card slides out";
    // Opening the banner made this the active room in a service that outlives the test, so it is
    // cleared for the tests that follow.
    core::InAppNotificationService::instance().clearActiveRoomId(QStringLiteral("!riêng:hs"));
}

TEST_F(InAppNotificationBannerViewTest, HoveringHoldsTheBannerAndTheCloseButtonDismissesIt)
{
    core::InAppNotificationService::instance().notify(item("!nhom:hs", "Lan", "Chào"));
    ASSERT_TRUE(banner_->shown());
    banner_->hover(true);
    // Created after hover(true), so a change caused by the hover itself is not counted. The wait
    // then runs 500 ms past the normal display time, and a timeout is the expected result.
    QSignalSpy changed(banner_, &InAppNotificationBannerController::changed);
    EXPECT_FALSE(changed.wait(InAppNotificationBannerController::kShownMs + 500)) << "held while hovered";
    EXPECT_TRUE(banner_->shown());
    banner_->hover(false);
    QQuickItem* close = testing::findOverlayItem(view_, QStringLiteral("inAppNotificationClose"));
    ASSERT_NE(close, nullptr);
    // Invoking the signal runs the button's QML handler without depending on where the pointer or
    // the card is.
    QMetaObject::invokeMethod(close, "clicked");
    EXPECT_FALSE(banner_->shown());
}

} // namespace
} // namespace tessaly::features::home
