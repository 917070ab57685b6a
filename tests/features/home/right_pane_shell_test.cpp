/*
 * Drives the right pane's controller through the setters the frame uses and checks what reaches
 * its threads, composer, search, pinned and members objects. The set-up leaves the pane in a known
 * state, then each test changes some inputs and looks at two things: the state of the pane's own
 * objects, and OpenThreadRegistry, the shared record of which room and thread are open. The
 * registry can outlast a pane, so the tests also check that entries go when the tab, the thread or
 * the room changes and when the pane is destroyed.
 */
#include "features/chat/thread_state/thread_reply_notice.h"
#include "features/home/right_pane/right_pane_members.h"
#include "features/home/right_pane/web_right_detail_pane_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::features::home {
namespace {

using chat::OpenThreadRegistry;

// The shell signed out, beside "!a:hs" on its threads tab with thread
// "$root" open from the frame and a reply half written: what the frame's
// new inputs keep and what they start afresh.
class RightPaneShellTest : public ::testing::Test {
protected:
    // The inputs come before componentComplete, in the order QML creates an object, and the
    // half-written reply comes after it, because a thread that opens starts the composer afresh
    // and would wipe the text. The events are processed last, so that queued work is done before a
    // test body begins.
    void SetUp() override
    {
        pane_ = std::make_unique<WebRightDetailPaneController>(providers_);
        pane_->setRoomId(QStringLiteral("!a:hs"));
        pane_->setTab(QStringLiteral("threads"));
        pane_->setActiveThreadRootId(QStringLiteral("$root"));
        pane_->setThreadTargetEventId(QStringLiteral("$hit"));
        pane_->setThreadSearchText(QStringLiteral("ngân sách"));
        pane_->componentComplete();
        composer().setText(QStringLiteral("nửa chừng"));
        pane_->search()->setText(QStringLiteral("hợp đồng"));
        QCoreApplication::processEvents();
    }
    // Destroys the pane before it asks the registry, so each test also proves that a pane leaves
    // no entry for "$root" behind. Where a test has already reset the pane, the second reset does
    // nothing.
    void TearDown() override
    {
        pane_.reset();
        EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
    }
    // These references go through pane_ and end with it, so they must not be used after
    // pane_.reset().
    chat::PaneThreads& threads() { return *pane_->threads(); }
    chat::PaneThreadComposer& composer() { return *threads().composer(); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The temporary preferences are in place before the container is made, and the
    // container outlives the pane built over it.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    std::unique_ptr<WebRightDetailPaneController> pane_;
};

TEST_F(RightPaneShellTest, TheFramesThreadOpensAtItsTargetAndIsThePanesWhileTheThreadsTabShows)
{
    EXPECT_EQ(threads().roomId(), QStringLiteral("!a:hs"));
    EXPECT_EQ(threads().activeRoomId(), QStringLiteral("!a:hs"));
    EXPECT_EQ(threads().activeRootId(), QStringLiteral("$root"));
    EXPECT_EQ(threads().targetEventId(), QStringLiteral("$hit"));
    EXPECT_EQ(threads().searchText(), QStringLiteral("ngân sách"));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
    EXPECT_EQ(pane_->pinned()->roomId(), QStringLiteral("!a:hs"));

    // Leaving the tab ends the registry entry but not the thread: activeRootId stays, and coming
    // back registers the same pair again without a new setActiveThreadRootId.
    pane_->setTab(QStringLiteral("search"));
    EXPECT_FALSE(threads().tabShown());
    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
    EXPECT_EQ(threads().activeRootId(), QStringLiteral("$root")) << "the thread stays open behind the other tab";
    EXPECT_EQ(pane_->search()->text(), QStringLiteral("hợp đồng"));
    pane_->setTab(QStringLiteral("threads"));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
}

TEST_F(RightPaneShellTest, AnotherRoomClosesTheThreadAndEmptiesTheComposerTheFilterAndTheSearch)
{
    // Moves the filter off "all", or its return to "all" below would prove nothing.
    threads().list()->selectFilter(QStringLiteral("my"));
    // The generation tells a composer that was started afresh from one whose text was merely
    // emptied.
    const int generation = composer().generation();
    pane_->setActiveThreadRootId(QString());
    pane_->setThreadTargetEventId(QString());
    pane_->setThreadSearchText(QString());
    // The thread inputs are cleared first and the room follows, so no root is left that could open
    // in "!b:hs". The test further down keeps the root and gets the opposite result.
    pane_->setRoomId(QStringLiteral("!b:hs"));

    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
    EXPECT_TRUE(threads().activeRootId().isEmpty());
    EXPECT_TRUE(threads().activeRoomId().isEmpty());
    EXPECT_TRUE(threads().targetEventId().isEmpty());
    EXPECT_GT(composer().generation(), generation);
    EXPECT_TRUE(composer().text().isEmpty());
    EXPECT_EQ(threads().list()->filter(), QStringLiteral("all"));
    EXPECT_TRUE(pane_->search()->text().isEmpty());
    EXPECT_EQ(pane_->search()->roomId(), QStringLiteral("!b:hs"));
    EXPECT_EQ(pane_->pinned()->roomId(), QStringLiteral("!b:hs"));
    EXPECT_EQ(pane_->members()->searchQuery(), QString());
}

TEST_F(RightPaneShellTest, AThreadTheFrameClearsClosesAndTheListShowsAgain)
{
    const int generation = composer().generation();
    pane_->setActiveThreadRootId(QString());
    EXPECT_TRUE(threads().activeRootId().isEmpty());
    EXPECT_TRUE(threads().activeRoomId().isEmpty());
    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$root")));
    EXPECT_GT(composer().generation(), generation) << "the composer starts afresh";
    // Clearing the thread leaves the room alone: activeRoomId, which goes with the open thread, is
    // empty, while roomId still names the room whose list shows.
    EXPECT_EQ(threads().roomId(), QStringLiteral("!a:hs"));

    // The frame's next thread opens as before.
    pane_->setActiveThreadRootId(QStringLiteral("$next"));
    EXPECT_EQ(threads().activeRootId(), QStringLiteral("$next"));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$next")));
}

// The root stays set across the room change, so the registry entry has to move from the pair
// "!a:hs", "$other" to "!b:hs", "$other". The reset at the end checks the new pair, which TearDown
// does not look at.
TEST_F(RightPaneShellTest, ARoomChangeWithTheFramesThreadOpensThatThreadInTheNewRoom)
{
    pane_->setActiveThreadRootId(QStringLiteral("$other"));
    pane_->setRoomId(QStringLiteral("!b:hs"));
    EXPECT_EQ(threads().activeRoomId(), QStringLiteral("!b:hs"));
    EXPECT_EQ(threads().activeRootId(), QStringLiteral("$other"));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(QStringLiteral("!b:hs"), QStringLiteral("$other")));
    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!a:hs"), QStringLiteral("$other")));
    pane_.reset();
    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!b:hs"), QStringLiteral("$other")));
}

TEST_F(RightPaneShellTest, ARoomTheFramesSlotGivesAfterCreationOpensTheFramesThreadInIt)
{
    // The frame's slot sets the room once the pane is made.
    WebRightDetailPaneController later(providers_);
    later.setTab(QStringLiteral("threads"));
    later.setActiveThreadRootId(QStringLiteral("$given"));
    // The tab and the root are set but the room is not, so completion opens nothing. The root is
    // kept and takes effect when setRoomId supplies the missing half.
    later.componentComplete();
    EXPECT_TRUE(later.threads()->activeRootId().isEmpty()) << "no thread without a room";
    later.setRoomId(QStringLiteral("!c:hs"));
    EXPECT_EQ(later.threads()->activeRoomId(), QStringLiteral("!c:hs"));
    EXPECT_EQ(later.threads()->activeRootId(), QStringLiteral("$given"));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(QStringLiteral("!c:hs"), QStringLiteral("$given")));
    EXPECT_EQ(later.pinned()->roomId(), QStringLiteral("!c:hs"));
}

TEST_F(RightPaneShellTest, AnotherThreadResetsTheComposerWhileAnotherTargetOrSearchTextKeepsIt)
{
    struct Case {
        const char* what;
        QString root;
        QString target;
        QString search;
        bool keepsComposer;
    };
    // The rows build on one another, each starting from the inputs the row before left. The first
    // changes only the target, from "$hit" to "$later", the second only the search text, the third
    // the thread itself, so a new order would change what is tested.
    const Case cases[] = {
        {"another target", QStringLiteral("$root"), QStringLiteral("$later"), QStringLiteral("ngân sách"), true},
        {"another search text", QStringLiteral("$root"), QStringLiteral("$later"), QStringLiteral("duyệt"), true},
        {"another thread", QStringLiteral("$second"), QStringLiteral("$first-reply"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again in each round, since a round that resets the composer empties it. The
        // generation is read afterwards, so this write cannot be taken for a reset.
        composer().setText(QStringLiteral("nửa chừng"));
        const int generation = composer().generation();
        pane_->setActiveThreadRootId(c.root);
        pane_->setThreadTargetEventId(c.target);
        pane_->setThreadSearchText(c.search);
        EXPECT_EQ(threads().activeRootId(), c.root);
        EXPECT_EQ(threads().targetEventId(), c.target);
        EXPECT_EQ(threads().searchText(), c.search);
        // Both comparisons use the one flag: a composer that is kept has the same generation and
        // the same text, one that starts afresh has neither.
        EXPECT_EQ(composer().generation() == generation, c.keepsComposer);
        EXPECT_EQ(composer().text() == QStringLiteral("nửa chừng"), c.keepsComposer);
    }
}

} // namespace
} // namespace tessaly::features::home
