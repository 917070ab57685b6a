/*
 * Checks the floating chat head's controller without any view: which notifications raise it, how
 * it counts, where it rests after a drag and where a tap leads. Tests emit the notification
 * service's signal directly and read the controller's state or spy on its signals. The
 * notification and settings services are process-wide singletons, so the fixture resets the active
 * room and the chat head setting around each test. The active room matters most, since items for
 * that room are ignored and a tap on a room makes it active.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/web_frame_providers.h"
#include "features/home/navigation/floating_chat_bubble_controller.h"
#include "platform/state/provider_container.h"
#include "platform/state/view_providers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::InAppNotification;
using core::InAppNotificationService;
using core::NotificationSettingsService;

// The defaults make an item that raises a chat head; tests override the one part they are about.
InAppNotification item(const char* roomId, const char* title = "Phòng", const char* type = "message")
{
    InAppNotification n;
    n.roomId = QString::fromUtf8(roomId);
    n.title = QString::fromUtf8(title);
    n.type = QString::fromUtf8(type);
    n.avatarUrl = QStringLiteral("https://hs/avatar.png");
    return n;
}

class FloatingChatBubbleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so the controller exists before the view
        // providers are set and chat heads are turned on.
        platform::setViewProviders(&providers_);
        setChatHeads(true);
        InAppNotificationService::instance().setActiveRoomId(std::nullopt);
    }
    void TearDown() override
    {
        setChatHeads(false);
        InAppNotificationService::instance().setActiveRoomId(std::nullopt);
        // Cleared while providers_ is still alive, as members are destroyed after TearDown;
        // otherwise the global pointer would dangle between tests.
        platform::setViewProviders(nullptr);
    }
    static void setChatHeads(bool on)
    {
        // Works on a copy of the current settings and changes one flag, so the others keep their
        // values.
        auto settings = NotificationSettingsService::instance().current();
        settings.enableChatBubbles = on;
        NotificationSettingsService::instance().setCurrent(settings);
    }
    static void publish(const InAppNotification& n) { Q_EMIT InAppNotificationService::instance().published(n); }

    platform::ProviderContainer providers_;
    FloatingChatBubbleController bubble_;
};

TEST_F(FloatingChatBubbleTest, OnlyChatItemsForRoomsNotOnScreenRaiseTheChatHead)
{
    // Three reasons to ignore an item follow: its room is the active one, its type is not a chat
    // message, its room id is empty.
    InAppNotificationService::instance().setActiveRoomId(QStringLiteral("!open:hs"));
    publish(item("!open:hs"));
    publish(item("!r:hs", "Bài viết", "social"));
    publish(item(""));
    EXPECT_FALSE(bubble_.hasBubble());

    setChatHeads(false);
    publish(item("!r:hs"));
    EXPECT_FALSE(bubble_.hasBubble()) << "chat heads are off";

    setChatHeads(true);
    publish(item("!r:hs", "Nhóm A"));
    ASSERT_TRUE(bubble_.hasBubble());
    EXPECT_EQ(bubble_.roomId(), QStringLiteral("!r:hs"));
    EXPECT_EQ(bubble_.title(), QStringLiteral("Nhóm A"));
    EXPECT_EQ(bubble_.avatarUrl(), QStringLiteral("https://hs/avatar.png"));
    // The count is 1, so none of the four items ignored before was counted, not even the one for
    // this same room that came while chat heads were off.
    EXPECT_EQ(bubble_.countText(), QStringLiteral("1"));
}

TEST_F(FloatingChatBubbleTest, ItemsForOneRoomGatherAndAnotherRoomStartsAgain)
{
    for (int i = 0; i < 3; ++i)
        publish(item("!r:hs"));
    EXPECT_EQ(bubble_.countText(), QStringLiteral("3"));
    for (int i = 0; i < 7; ++i)
        publish(item("!r:hs"));
    // 3 and 7 items make 10. The number stays exact while the text stops at 9+.
    EXPECT_EQ(bubble_.count(), 10);
    EXPECT_EQ(bubble_.countText(), QStringLiteral("9+"));
    publish(item("!other:hs", "Khác"));
    EXPECT_EQ(bubble_.roomId(), QStringLiteral("!other:hs"));
    EXPECT_EQ(bubble_.countText(), QStringLiteral("1"));
}

TEST_F(FloatingChatBubbleTest, TurningChatHeadsOffHidesTheChatHeadButKeepsIt)
{
    publish(item("!r:hs"));
    setChatHeads(false);
    EXPECT_FALSE(bubble_.chatHeadsEnabled());
    EXPECT_TRUE(bubble_.hasBubble());
    // The same room comes back without a new item, because switching off hid the chat head and did
    // not discard it.
    setChatHeads(true);
    EXPECT_TRUE(bubble_.chatHeadsEnabled());
    EXPECT_EQ(bubble_.roomId(), QStringLiteral("!r:hs"));
}

// The last check takes a 50 by 60 window, where the upper bounds 50 - 72 = -22 and 60 - 76 = -16
// fall below the lower bounds 12 and 8; the lower ones win.
TEST_F(FloatingChatBubbleTest, AReleaseSnapsToTheNearerSideInsideTheRestingArea)
{
    const double w = 1000, h = 800, top = 20, bottom = 10;
    // In a 1000 wide window the middle is 500: 469 + 30 = 499 goes left to 12, 471 + 30 = 501 goes
    // right to 928. Vertically 5 is raised to 20 + 8 = 28 and 790 is lowered to 800 - 76 - 10 =
    // 714.
    const struct {
        const char* name;
        QPointF position;
        QPointF target;
    } cases[] = {
        // The centre is the position plus 30.
        {"just left of the middle", {469, 300}, {12, 300}},
        {"just right of the middle", {471, 300}, {w - 72, 300}},
        {"near the top edge", {100, 5}, {12, top + 8}},
        {"below the resting area", {900, 790}, {w - 72, h - 76 - bottom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloatingChatBubbleController::snapTarget(c.position, w, h, top, bottom), c.target);
    }
    // A window too small for the area keeps its lower bounds.
    EXPECT_EQ(FloatingChatBubbleController::snapTarget({40, 40}, 50, 60, 0, 0), QPointF(12, 8));
}

TEST_F(FloatingChatBubbleTest, DraggingMovesTheChatHeadAndSnapsOrDismissesOnRelease)
{
    publish(item("!r:hs"));
    QSignalSpy snap(&bubble_, &FloatingChatBubbleController::snapRequested);
    bubble_.dragStarted();
    EXPECT_TRUE(bubble_.dragging());
    // The first two arguments are distances, not a position. Landing on (420, 200) after moving by
    // (400, 40) means a new chat head starts at (20, 160).
    bubble_.dragUpdated(400, 40, 1000, 800, 0);
    EXPECT_EQ(QPointF(bubble_.posX(), bubble_.posY()), QPointF(420, 200));
    EXPECT_FALSE(bubble_.nearTarget());
    bubble_.dragEnded(1000, 800, 0, 0);
    ASSERT_EQ(snap.size(), 1);
    // The centre is at 420 + 30 = 450, left of 500, so x becomes 12; y = 200 already lies inside
    // the area and stays.
    EXPECT_EQ(snap.first().at(0).toDouble(), 12);
    EXPECT_EQ(snap.first().at(1).toDouble(), 200);
    EXPECT_FALSE(bubble_.dragging());
    EXPECT_TRUE(bubble_.hasBubble());

    // The target's centre is (500, 744); the chat head's centre lands 100 px above it.
    bubble_.dragStarted();
    // Subtracting the current position turns the wanted place (470, 614) into a distance.
    bubble_.dragUpdated(470 - bubble_.posX(), 614 - bubble_.posY(), 1000, 800, 0);
    EXPECT_TRUE(bubble_.nearTarget());
    bubble_.dragEnded(1000, 800, 0, 0);
    EXPECT_FALSE(bubble_.hasBubble());
    // Still the one from the first drag: a dismissal asks for no snap.
    EXPECT_EQ(snap.size(), 1);
    // The next chat head comes where the last one was left.
    EXPECT_EQ(QPointF(bubble_.posX(), bubble_.posY()), QPointF(470, 614));
}

TEST_F(FloatingChatBubbleTest, AReleaseNearTheTargetDismissesWithoutTheLastUpdateMarkingIt)
{
    publish(item("!r:hs"));
    bubble_.dragStarted();
    // The centre is at (500, 530), 214 px above the target's centre at 744, too far to mark it. At
    // a height of 650 that target centre moves up by 150 to 594, just 64 px away, so the release
    // has to measure again instead of trusting the last update.
    bubble_.dragUpdated(470 - bubble_.posX(), 500 - bubble_.posY(), 1000, 800, 0);
    ASSERT_FALSE(bubble_.nearTarget());
    // The window grew shorter since: the target moved up to the chat head.
    bubble_.dragEnded(1000, 650, 0, 0);
    EXPECT_FALSE(bubble_.hasBubble());
}

TEST_F(FloatingChatBubbleTest, ATapOpensTheRoomThePostOrTheFeed)
{
    // A post id is trimmed and percent-encoded, so " p 1 " becomes p%201, while "null" or mere
    // blanks lead to the feed. For rooms the width decides whether the page is pushed: not at
    // 1200, but at 500.
    const struct {
        const char* roomId;
        double width;
        const char* location;
        bool push;
    } cases[] = {
        {"social_post:null", 1200, "/feed", false},
        {"social_post:   ", 1200, "/feed", false},
        {"social_post: p 1 ", 1200, "/posts/p%201", true},
        {"!r:hs", 1200, "/chat/%21r%3Ahs", false},
        {"!r:hs", 500, "/chat/%21r%3Ahs", true},
        {"!a/b?c:hs", 500, "/chat/%21a%2Fb%3Fc%3Ahs", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roomId);
        // An earlier tap made its room active. Without this reset the second !r:hs row would raise
        // no chat head.
        InAppNotificationService::instance().setActiveRoomId(std::nullopt);
        publish(item(c.roomId));
        ASSERT_TRUE(bubble_.hasBubble());
        // Made anew in each round, so the size of 1 counts this tap alone.
        QSignalSpy navigate(&bubble_, &FloatingChatBubbleController::navigate);
        bubble_.tapped(c.width, 900);
        EXPECT_FALSE(bubble_.hasBubble());
        ASSERT_EQ(navigate.size(), 1);
        EXPECT_EQ(navigate.first().at(0).toString(), QString::fromUtf8(c.location));
        EXPECT_EQ(navigate.first().at(1).toBool(), c.push);
        const bool room = !QString::fromUtf8(c.roomId).startsWith(QStringLiteral("social_post:"));
        if (room) {
            EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), QString::fromUtf8(c.roomId));
            EXPECT_EQ(InAppNotificationService::instance().activeRoomId(), QString::fromUtf8(c.roomId));
        }
    }
    QSignalSpy navigate(&bubble_, &FloatingChatBubbleController::navigate);
    bubble_.tapped(1200, 900);
    EXPECT_TRUE(navigate.isEmpty()) << "without a chat head a tap does nothing";
}

} // namespace
} // namespace tessaly::features::home
