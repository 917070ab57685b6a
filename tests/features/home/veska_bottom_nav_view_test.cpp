/*
 * Shows the bottom navigation bar in a window of varying size and checks when it appears, what its
 * tabs say and how it reflects the feed. The window size is the test parameter and goes through
 * the fixture's constructor, and the scene is loaded after the base setup. Feed state is written
 * straight into the provider, and the bar's badge is expected to follow at once.
 */
#include "core/social/feed/feed_notifier.h"
#include "tests/support/feed_states.h"
#include "features/home/navigation/navigation_labels.h"
#include "features/home/navigation/veska_bottom_nav_controller.h"
#include "tests/features/home/navigation_view_fixture.h"

namespace tessaly::features::home {
namespace {

// The host fixes currentIndex at 2 and only records taps, so the feed tab stays selected
// throughout, whichever tab is clicked.
const char* const kBottomNavScene = R"(import QtQuick
import Tessaly.Home

Item {
    id: host
    property var taps: []
    VeskaBottomNav {
        objectName: "bottomNav"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: 2
        onTap: index => host.taps = host.taps.concat([index])
    }
}
)";

class VeskaBottomNavViewTest : public NavigationViewTest, public ::testing::WithParamInterface<QSize> {
protected:
    VeskaBottomNavViewTest() : NavigationViewTest(GetParam()) {}
    void SetUp() override
    {
        NavigationViewTest::SetUp();
        load(kBottomNavScene);
    }
};

// Two empty subclasses give two separate suites, so that each can be run with its own list of
// sizes.
class VeskaBottomNavNarrowTest : public VeskaBottomNavViewTest {};
class VeskaBottomNavDesktopTest : public VeskaBottomNavViewTest {};

TEST_P(VeskaBottomNavDesktopTest, AtDesktopWidthTheBarIsAnEmptyBox)
{
    EXPECT_FALSE(shown(QStringLiteral("bottomNav")));
    EXPECT_EQ(prop(QStringLiteral("bottomNav"), "implicitHeight").toDouble(), 0);
}
// The width of 700 is in both lists: at a height of 500 the bar is gone, at 900 in the narrow
// suite it shows. Width alone therefore does not decide, and both numbers of a size matter here.
INSTANTIATE_TEST_SUITE_P(Widths, VeskaBottomNavDesktopTest, ::testing::Values(QSize(800, 900), QSize(700, 500)));

TEST_P(VeskaBottomNavNarrowTest, TheFiveTabsShowTheirLabelsAndTheFeedTabMarksTheFeedSeen)
{
    ASSERT_TRUE(shown(QStringLiteral("bottomNav")));
    EXPECT_EQ(prop(QStringLiteral("bottomNav"), "implicitHeight").toDouble(), 60);
    auto* controller = scene_->findChild<VeskaBottomNavController*>(QStringLiteral("bottomNavController"));
    ASSERT_NE(controller, nullptr);
    // The expected labels are taken in the language the controller is using, so the test holds
    // whichever language that is.
    const QVariantMap labels = bottomNavigationLabels(controller->texts()->languageCode());
    for (int i = 0; i < 5; ++i) {
        const QString index = QString::number(i);
        EXPECT_EQ(prop(QStringLiteral("bottomNavLabel_") + index, "text").toString(),
                  labels.value(QStringLiteral("tab") + index).toString());
    }
    EXPECT_EQ(prop(QStringLiteral("bottomNavIcon_2"), "name").toString(), QStringLiteral("dynamic_feed"));
    EXPECT_EQ(prop(QStringLiteral("bottomNavIcon_0"), "name").toString(), QStringLiteral("chat_bubble_outline"));

    auto& feed = providers_.read(core::feedProvider);
    EXPECT_FALSE(shown(QStringLiteral("bottomNavBadge_2")));
    // One unseen story and no notifications: the badge must be a plain dot without a count.
    feed.setState({.stories = {tessaly::testing::unseenStoryOf(QStringLiteral("@peer:example.org"))}});
    EXPECT_TRUE(shown(QStringLiteral("bottomNavBadge_2"))) << "the dot shows on the selected tab too";
    EXPECT_TRUE(prop(QStringLiteral("bottomNavBadge_2"), "dotShown").toBool());
    // setState replaces the whole state, so the story is given again. With 120 notifications the
    // badge shows a count, capped at "99+".
    feed.setState({.stories = {tessaly::testing::unseenStoryOf(QStringLiteral("@peer:example.org"))}, .notifications = tessaly::testing::feedNotifications(120)});
    EXPECT_EQ(prop(QStringLiteral("bottomNavBadge_2"), "text").toString(), QStringLiteral("99+"));

    // Tab 2 is already selected, yet tapping it must still be reported and must mark the feed as
    // seen, which sets the timestamp checked below above zero.
    click(QStringLiteral("bottomNavTab_2"));
    click(QStringLiteral("bottomNavTab_4"));
    EXPECT_EQ(scene_->property("taps").toList(), QVariantList({2, 4}));
    EXPECT_GT(feed.state().lastSeenFeedTimestampMs, 0);
    EXPECT_FALSE(shown(QStringLiteral("bottomNavBadge_0"))) << "no rooms, no messages badge";
}
INSTANTIATE_TEST_SUITE_P(Widths, VeskaBottomNavNarrowTest, ::testing::Values(QSize(700, 900), QSize(400, 800)));

} // namespace
} // namespace tessaly::features::home
