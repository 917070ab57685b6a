/*
 * Marks threads as opened with a signed-in room service and checks the outcome in up to three
 * places: the memory of the process, the stored marker and the private receipt on the server. The
 * summaries are faked, so a test chooses which threads look unread, while the receipts are real.
 * The set-up creates the service and empties the memory first, because the marking reaches both
 * through shared instances.
 */
#include "features/chat/thread_state/thread_opened_memory.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "tests/core/rooms/threads/own_thread_fixture.h"
#include "tests/features/chat/fake_thread_summaries.h"

namespace tessaly::features::chat {
namespace {

using tessaly::testing::awaitTask;

// The marking with the signed-in room service: opened markers here, threaded receipts on the devserver.
class ThreadReadDevserverTest : public core::OwnThreadDevserverTest {
protected:
    void SetUp() override
    {
        OwnThreadDevserverTest::SetUp();
        // As the app does at start-up: the marking finds the service through existing().
        rooms();
        // One instance serves the whole process, so times of an earlier test could still be in it.
        ThreadOpenedMemory::instance().clear();
        // Unknown to the providers: the marking takes the room service's user.
        fake_.signInAs(std::nullopt);
    }

    // Looks under the service's user, although the providers know none: a time found here shows
    // whose id the marking took.
    std::optional<QDateTime> remembered() const
    {
        return ThreadOpenedMemory::instance().openedAt(userId_, thread_.rootId);
    }

    FakeThreadReadView fake_;
};

TEST_F(ThreadReadDevserverTest, APaneRefreshReceiptsTheLatestReplyItsSummaryKnows)
{
    // The refresh is given no reply id, so the one it receipts has to come from this summary.
    fake_.summaries.threads = {{thread_.rootId, thread_.replyId, true}};
    awaitTask(refreshOpenThreadReceipt(fake_.view(), thread_.roomId, thread_.rootId));
    EXPECT_EQ(privateReceipt(), thread_.replyId);
    // Required before the comparison below, where two empty optionals would be equal.
    ASSERT_TRUE(remembered());
    EXPECT_EQ(ThreadReadMarkerStore::instance().getOpenedAt(thread_.rootId, userId_), remembered());
    EXPECT_EQ(fake_.summaries.invalidated, QStringList{thread_.roomId});
}

TEST_F(ThreadReadDevserverTest, MarkingAllUnreadThreadsReceiptsEach)
{
    fake_.summaries.threads = {{thread_.rootId, thread_.replyId, true}};
    EXPECT_EQ(awaitTask(markAllThreadsOpened(fake_.view(), thread_.roomId)), 1);
    EXPECT_EQ(privateReceipt(), thread_.replyId);
    EXPECT_TRUE(remembered());
}

TEST_F(ThreadReadDevserverTest, TheRoomListMarksEveryCachedThreadAndItsReceiptFollows)
{
    // The direct marking takes no view and works from what the room service has cached. The room
    // must have synced and a page of its threads been fetched, or there would be nothing to mark.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return rooms().getRoomById(thread_.roomId).has_value(); }));
    ASSERT_EQ(awaitTask(rooms().fetchRoomThreadProjectionPage(thread_.roomId)).rootEvents.size(), 1u);
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_EQ(awaitTask(markAllRoomThreadsOpenedDirect(thread_.roomId)), 1);
    ASSERT_TRUE(remembered());
    EXPECT_GE(*remembered(), before);
    // The receipt is not waited for: its sync brings it.
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return privateReceipt() == thread_.replyId; }));
}

TEST_F(ThreadReadDevserverTest, InTheBackgroundNothingIsMarkedNorReceipted)
{
    // Reported before any marking. The thread is listed as unread, so the zero of
    // markAllThreadsOpened comes from the paused state and not from an empty list.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    fake_.summaries.threads = {{thread_.rootId, thread_.replyId, true}};
    awaitTask(markThreadOpened(fake_.view(), thread_.roomId, thread_.rootId, thread_.replyId));
    EXPECT_EQ(awaitTask(markAllThreadsOpened(fake_.view(), thread_.roomId)), 0);
    EXPECT_EQ(awaitTask(markAllRoomThreadsOpenedDirect(thread_.roomId)), 0);
    EXPECT_FALSE(remembered());
    EXPECT_TRUE(fake_.summaries.invalidated.isEmpty());
    EXPECT_TRUE(privateReceipt().isEmpty());
}

TEST_F(ThreadReadDevserverTest, TheAccountSwitchLetsTheSameReceiptGoOutAgain)
{
    awaitTask(markThreadOpened(fake_.view(), thread_.roomId, thread_.rootId, thread_.replyId));
    ASSERT_EQ(privateReceipt(), thread_.replyId);
    // Moves the receipt off the reply. If it stayed there, the last check would pass without a
    // second receipt being sent.
    movePrivateReceiptToRoot();
    resetThreadReadStateForAccountSwitch();
    EXPECT_FALSE(remembered());
    awaitTask(markThreadOpened(fake_.view(), thread_.roomId, thread_.rootId, thread_.replyId));
    EXPECT_EQ(privateReceipt(), thread_.replyId);
}

} // namespace
} // namespace tessaly::features::chat
