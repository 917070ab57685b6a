/*
 * Loads the web navigation rail into a small QML host and drives it with clicks, feed states and
 * direct property writes, then reads back what its items show. The host keeps the section and the
 * selected space that the rail reports, binds them back into the rail, and logs both kinds of
 * report in one list, so a test can check the end state as well as the order of the signals.
 * Expected labels come from navigationRailLabels in the controller's language, while the text of
 * the failed space creation is fixed Vietnamese. The last test also relies on process-wide Matrix
 * services being signed out.
 */
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "tests/support/feed_states.h"
#include "features/home/navigation/navigation_labels.h"
#include "features/home/navigation/web_navigation_rail_controller.h"
#include "tests/features/home/navigation_view_fixture.h"

namespace tessaly::features::home {
namespace {

// Both handlers write to the log before they write the property, so an entry is in place before
// any binding reacts to the new value. A cleared space arrives as null and is logged as
// "space:null". AHeldRailReadsTheFeedOnlyOnceFollowed swaps the text "property bool followsFeed:
// true" in this string; if the wording here changes, that replacement matches nothing and the rail
// starts out following.
const char* const kRailScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Home

SnackBarHost {
    id: host
    objectName: "snackBarHost"
    property string section: "allChats"
    property var space: null
    property var log: []
    property bool followsFeed: true
    WebNavigationRail {
        objectName: "rail"
        height: parent.height
        followsFeed: host.followsFeed
        activeSection: host.section
        selectedSpaceId: host.space
        onSpaceSelected: id => { host.log = host.log.concat(["space:" + id]); host.space = id }
        onSectionChanged: s => { host.log = host.log.concat(["section:" + s]); host.section = s }
    }
}
)";

class WebNavigationRailViewTest : public NavigationViewTest {
protected:
    // The base fixture has to be set up first and the scene loaded next, because the controller is
    // looked up by object name among the scene's children.
    void SetUp() override
    {
        NavigationViewTest::SetUp();
        load(kRailScene);
        ASSERT_NE(scene_, nullptr);
        controller_ = scene_->findChild<WebNavigationRailController*>(QStringLiteral("webNavigationRailController"));
        ASSERT_NE(controller_, nullptr);
        // Labels are read once, for the language at set-up; a test that switched the language
        // would have to fetch them again.
        labels_ = navigationRailLabels(controller_->texts()->languageCode());
    }
    QStringList log() const { return scene_->property("log").toStringList(); }
    // Empties the log alone. Section and space keep their values, so the next clicks start from
    // the state that the earlier ones left.
    void clearLog() { scene_->setProperty("log", QStringList()); }
    // A role that the table lacks gives an empty string.
    QString label(const char* role) const { return labels_.value(QString::fromLatin1(role)).toString(); }

    // Lives inside scene_, so it must not be used once a test deletes or replaces that scene.
    // labels_ is a copy and stays valid.
    WebNavigationRailController* controller_ = nullptr;
    QVariantMap labels_;
};

TEST_F(WebNavigationRailViewTest, WithoutRoomsOrFeedNoItemCarriesABadgeOrADot)
{
    for (const char* name : {"railAllChats", "railDirectMessages", "railGroups", "railFeed", "railContacts"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shown(QString::fromLatin1(name) + QStringLiteral("_badge")));
        EXPECT_EQ(prop(QString::fromLatin1(name), "count").toInt(), 0);
    }
    // With a count of 0 the tooltip is the bare label; the feed test below shows the number that
    // is added once there is a count.
    EXPECT_EQ(prop(QStringLiteral("railAllChats"), "tooltipText").toString(), label("allChats"));
    EXPECT_EQ(prop(QStringLiteral("railSettings"), "tooltipText").toString(), label("settings"));
    EXPECT_FALSE(shown(QStringLiteral("railOffice"))) << "no office without an organisation account";
    EXPECT_FALSE(shown(QStringLiteral("railSpace_0"))) << "no spaces without the room service";
    // Follows from the host's start values: section "allChats" and no space.
    EXPECT_TRUE(prop(QStringLiteral("railAllChats"), "active").toBool());
}

TEST_F(WebNavigationRailViewTest, ChatItemsClearTheSpaceBeforeTheSectionAndTheBottomItemsKeepIt)
{
    // Written from outside the rail, so no handler runs and the log stays empty.
    scene_->setProperty("space", QStringLiteral("!space:hs"));
    EXPECT_FALSE(prop(QStringLiteral("railAllChats"), "active").toBool()) << "a selected space outranks the section";
    click(QStringLiteral("railContacts"));
    EXPECT_EQ(log(), QStringList({QStringLiteral("section:contacts")}));
    EXPECT_EQ(scene_->property("space").toString(), QStringLiteral("!space:hs"));
    // Contacts is active although the space is still selected, unlike railAllChats above, which
    // the same space had made inactive.
    EXPECT_TRUE(prop(QStringLiteral("railContacts"), "active").toBool());

    clearLog();
    click(QStringLiteral("railGroups"));
    // The order matters: by the time the section changes, the space is already null, so the host
    // never pairs the new chat section with the old space.
    EXPECT_EQ(log(), QStringList({QStringLiteral("space:null"), QStringLiteral("section:groups")}));
    EXPECT_TRUE(prop(QStringLiteral("railGroups"), "active").toBool());

    clearLog();
    click(QStringLiteral("railSettings"));
    click(QStringLiteral("railOwnAvatar"));
    EXPECT_EQ(log(), QStringList({QStringLiteral("section:settings"), QStringLiteral("section:profile")}));
}

TEST_F(WebNavigationRailViewTest, TheFeedItemMarksTheFeedSeenAndItsDotHidesWhileActive)
{
    auto& feed = providers_.read(core::feedProvider);
    // Stories without notifications give a dot and no number.
    feed.setState({.stories = {tessaly::testing::unseenStoryOf(QStringLiteral("@peer:example.org"))}});
    EXPECT_TRUE(shown(QStringLiteral("railFeed_badge")));
    EXPECT_TRUE(prop(QStringLiteral("railFeed_badge"), "dotShown").toBool());

    // setState replaces the state as a whole, so the story has to be given again. It stays unseen
    // here, which shows that the count wins over the dot and not that the dot's cause has gone.
    feed.setState({.stories = {tessaly::testing::unseenStoryOf(QStringLiteral("@peer:example.org"))}, .notifications = tessaly::testing::feedNotifications(3)});
    EXPECT_TRUE(prop(QStringLiteral("railFeed_badge"), "pillShown").toBool());
    EXPECT_FALSE(prop(QStringLiteral("railFeed_badge"), "dotShown").toBool()) << "the count replaces the dot";
    // The suffix follows the number directly, so any space between the two has to be part of the
    // suffix text itself.
    EXPECT_EQ(prop(QStringLiteral("railFeed"), "tooltipText").toString(),
              label("feed") + QStringLiteral(" (3") + label("badgeSuffix") + u')');

    // Back to the dot alone, so that the click has a visible dot to hide.
    feed.setState({.stories = {tessaly::testing::unseenStoryOf(QStringLiteral("@peer:example.org"))}});
    click(QStringLiteral("railFeed"));
    EXPECT_EQ(log(), QStringList({QStringLiteral("space:null"), QStringLiteral("section:feed")}));
    // The states set above leave this timestamp out, so a positive value comes from the click.
    EXPECT_GT(feed.state().lastSeenFeedTimestampMs, 0);
    EXPECT_FALSE(shown(QStringLiteral("railFeed_badge"))) << "no dot on the active item";
}

TEST_F(WebNavigationRailViewTest, AHeldRailReadsTheFeedOnlyOnceFollowed)
{
    // SetUp has already loaded a rail that follows the feed. It has to go before the held one is
    // loaded, and controller_ goes with it.
    delete scene_;
    const QByteArray held = QByteArray(kRailScene).replace("property bool followsFeed: true", "property bool followsFeed: false");
    load(held.constData());
    auto& feed = providers_.read(core::feedProvider);
    feed.setState({.notifications = tessaly::testing::feedNotifications(3)});
    EXPECT_FALSE(shown(QStringLiteral("railFeed_badge"))) << "held back, the rail has not read the feed";
    EXPECT_EQ(prop(QStringLiteral("railFeed"), "count").toInt(), 0);

    // The 3 notifications were set while the rail was held, so this shows that following picks up
    // the present state and does not wait for the next change.
    scene_->setProperty("followsFeed", true);
    EXPECT_TRUE(prop(QStringLiteral("railFeed_badge"), "pillShown").toBool());
    EXPECT_EQ(prop(QStringLiteral("railFeed"), "count").toInt(), 3);
    // Following works as a latch: setting the property back to false is ignored, and the later
    // count of 4 still arrives.
    scene_->setProperty("followsFeed", false);
    feed.setState({.notifications = tessaly::testing::feedNotifications(4)});
    EXPECT_EQ(prop(QStringLiteral("railFeed"), "count").toInt(), 4) << "once followed, it keeps following";
}

TEST_F(WebNavigationRailViewTest, ABadgeShowsTheCountUpTo99)
{
    auto* badge = item(QStringLiteral("railAllChats_badge"));
    ASSERT_TRUE(badge);
    // The edges of the badge text: 1 is the smallest count with a badge, 99 the last one written
    // out, and 100 the first one cut to "99+".
    const struct {
        int count;
        const char* text;
    } cases[] = {{1, "1"}, {99, "99"}, {100, "99+"}};
    for (const auto& c : cases) {
        // The count is written onto the item itself, so the test needs no rooms or room service.
        item(QStringLiteral("railAllChats"))->setProperty("count", c.count);
        EXPECT_TRUE(badge->isVisible()) << c.count;
        EXPECT_EQ(badge->property("text").toString(), QString::fromLatin1(c.text));
    }
}

TEST_F(WebNavigationRailViewTest, TheCreateSpaceDialogLeadsToTheFormOrToDiscover)
{
    ASSERT_TRUE(opening("createSpaceDialog", [&] { click(QStringLiteral("railCreateSpace")); }));
    EXPECT_EQ(prop(QStringLiteral("createSpaceTitle"), "text").toString(), label("createSpace"));
    // Search leaves the dialog through the ordinary section report, without touching the space.
    click(QStringLiteral("createSpaceSearch"));
    EXPECT_EQ(log(), QStringList({QStringLiteral("section:discover")}));

    ASSERT_TRUE(opening("createSpaceDialog", [&] { click(QStringLiteral("railCreateSpace")); }));
    ASSERT_TRUE(opening("spaceDetailsForm", [&] { click(QStringLiteral("createSpacePrivate")); }));
    EXPECT_EQ(prop(QStringLiteral("spaceDetailsTitle"), "text").toString(), label("formTitlePrivate"));
    // The form takes the dialog's place; the two are not stacked.
    EXPECT_FALSE(popup("createSpaceDialog")->property("opened").toBool());
}

TEST_F(WebNavigationRailViewTest, CreatingASpaceSignedOutSaysWhyAndKeepsTheForm)
{
    // The room service outlives every sign-out, and any earlier view may have made it.
    core::MatrixRoomService::instance(core::MatrixService::instance());
    // The error text expected below depends on there being no client, so the test stops here if an
    // earlier one left the service signed in.
    ASSERT_FALSE(core::MatrixService::instance().isLoggedIn());
    ASSERT_TRUE(opening("createSpaceDialog", [&] { click(QStringLiteral("railCreateSpace")); }));
    ASSERT_TRUE(opening("spaceDetailsForm", [&] { click(QStringLiteral("createSpacePublic")); }));
    EXPECT_EQ(prop(QStringLiteral("spaceDetailsTitle"), "text").toString(), label("formTitlePublic"));

    // A name of blanks does nothing.
    item(QStringLiteral("spaceNameField"))->setProperty("text", QStringLiteral("   "));
    click(QStringLiteral("spaceDetailsCreate"));
    EXPECT_TRUE(popup("spaceDetailsForm")->property("opened").toBool());
    // No message means that the blank name was stopped before a space was tried; an attempt would
    // have shown the error expected below.
    EXPECT_TRUE(snackBarMessage().isEmpty());

    item(QStringLiteral("spaceNameField"))->setProperty("text", QStringLiteral("Kỹ thuật"));
    auto* host = item(QStringLiteral("snackBarHost"));
    // The click runs inside the wait, so a message that appears during the click itself is not
    // missed.
    ASSERT_TRUE(causes(host, SIGNAL(currentChanged()), [&] { click(QStringLiteral("spaceDetailsCreate")); }));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Lỗi tạo không gian: Matrix client not initialized"));
    EXPECT_TRUE(popup("spaceDetailsForm")->property("opened").toBool());
    // The button works again after the failure, and the form is still open, so the user can retry
    // without typing the name again.
    EXPECT_TRUE(prop(QStringLiteral("spaceDetailsCreate"), "enabled").toBool());
    // A failed creation selects no space and changes no section.
    EXPECT_TRUE(log().isEmpty());
}

} // namespace
} // namespace tessaly::features::home
