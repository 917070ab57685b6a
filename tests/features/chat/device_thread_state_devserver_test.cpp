/*
 * Runs the thread summaries and the marking of threads as opened against a development server,
 * starting from a thread that a peer's reply has left unread. A thread can count as read through
 * the opened time in memory, the stored marker or the user's own receipt. The first test marks
 * once and then takes these sources away one by one, computing the summaries afresh each time. The
 * second runs the server's clock an hour fast and checks that both ways of marking everything
 * record the local time. Memory and marker store are process-wide, so they are cleared by hand
 * wherever a step must not see earlier values.
 */
#include "features/chat/thread_state/device_thread_state.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/thread_state/thread_opened_memory.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/features/chat/thread_peer_fixture.h"

namespace tessaly::features::chat {
namespace {

using tessaly::testing::awaitTask;
using Thread = ThreadSummaryAccess::Thread;
using namespace std::chrono_literals;

// The thread models over this device's state: no test stand-in for the
// opened times, the own receipts or the account statuses.
class DeviceThreadStateDevserverTest : public ThreadPeerDevserverTest {
protected:
    // The base class takes the server's flags in its constructor, so a fixture that needs a
    // different server passes them through here and not in SetUp().
    explicit DeviceThreadStateDevserverTest(const QStringList& devserverFlags = {})
        : ThreadPeerDevserverTest(devserverFlags)
    {
    }

    void SetUp() override
    {
        ThreadPeerDevserverTest::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function; without this check
        // the lines below would go on without a working client.
        if (HasFatalFailure())
            return;
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
        userId_ = QString::fromStdString(client().userId().value_or(std::string()));
        ThreadOpenedMemory::instance().clear();
        roomId_ = createRoom("Luồng");
        platform::matrix::MatrixApi& binh = joinedPeer(roomId_);
        rootId_ = awaitTask(rooms().sendTextMessage(roomId_, QStringLiteral("Gốc luồng")));
        // This reply is what makes the thread unread, the state from which the tests start.
        replyId_ = QString::fromStdString(sendsInThread(binh, roomId_, rootId_, "Bình trả lời"));
    }

    // The room's threads as a fresh set of providers computes them, once they
    // show the reply read (the stored marker is read on a later turn).
    std::vector<Thread> threadsSeenAfresh()
    {
        // A new container shares no computed summaries with providers_, so the result has to come
        // from the state that is left.
        platform::ProviderContainer providers;
        auto& summaries = providers.read(threadSummariesProvider(roomId_));
        const platform::Subscription keep = providers.listen(threadSummariesProvider(roomId_), [](auto&) {});
        // The outcome of the wait is not checked here. If the thread never turns read, the list is
        // returned as it stands and the caller's expectation on unread fails.
        eventually(summaries, [&](const std::vector<ThreadSummary>& list) {
            return list.size() == 1 && list[0].latestReplyEventId == replyId_
                   && list[0].readState == ThreadReadState::read;
        });
        return ProvidedThreadSummaries(providers).threadsOf(roomId_);
    }

    QString userId_;
    QString roomId_;
    QString rootId_;
    QString replyId_;
};

TEST_F(DeviceThreadStateDevserverTest, AThreadOpenedHereStaysReadThroughItsMarkerAndThenItsReceipt)
{
    ProvidedThreadSummaries access(providers_);
    const platform::Subscription keep = providers_.listen(threadSummariesProvider(roomId_), [](auto&) {});
    auto& summaries = providers_.read(threadSummariesProvider(roomId_));
    ASSERT_TRUE(eventually(summaries, [&](const std::vector<ThreadSummary>& list) {
        return list.size() == 1 && list[0].latestReplyEventId == replyId_;
    }));
    const std::vector<Thread> before = access.threadsOf(roomId_);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].rootEventId, rootId_);
    EXPECT_EQ(before[0].latestReplyEventId, replyId_);
    EXPECT_TRUE(before[0].unread);

    awaitTask(markThreadOpened({&providers_, &access}, roomId_, rootId_));
    ASSERT_TRUE(eventually(summaries, [](const std::vector<ThreadSummary>& list) {
        return list.size() == 1 && list[0].readState == ThreadReadState::read;
    }));

    // The receipt the marking sent comes back with a sync as the user's own.
    DeviceThreadState& state = DeviceThreadState::instance();
    // Marking returns before the receipt is known locally, so the condition is tried again after
    // each sync.
    tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                [&] { return state.ownThreadReceipt(roomId_, rootId_, userId_).has_value(); });
    const std::optional<ThreadReadReceipt> receipt = state.ownThreadReceipt(roomId_, rootId_, userId_);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->eventId, replyId_);
    // Receipts are kept apart by user: another id finds none for the same thread.
    EXPECT_FALSE(state.ownThreadReceipt(roomId_, rootId_, QStringLiteral("@someone:localhost")));

    // Memory gone: the stored marker reads it; marker gone too: the receipt does.
    ThreadOpenedMemory::instance().clear();
    std::vector<Thread> fresh = threadsSeenAfresh();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_FALSE(fresh[0].unread);
    // Memory and marker are both emptied, which leaves the receipt as the one source that can
    // still make the thread read.
    ThreadReadMarkerStore::instance().clearForUser(userId_);
    ThreadOpenedMemory::instance().clear();
    fresh = threadsSeenAfresh();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_FALSE(fresh[0].unread);
}

// A server whose clock runs an hour fast stamps the replies in the future.
class FastServerClockDevserverTest : public DeviceThreadStateDevserverTest {
protected:
    // 3600000 ms are 3600 s, one hour.
    FastServerClockDevserverTest()
        : DeviceThreadStateDevserverTest({QStringLiteral("--event-clock-ahead-ms"), QStringLiteral("3600000")})
    {
    }
};

TEST_F(FastServerClockDevserverTest, MarkingAllThreadsReadRecordsNowNotTheReplysFutureTime)
{
    ProvidedThreadSummaries access(providers_);
    const platform::Subscription keep = providers_.listen(threadSummariesProvider(roomId_), [](auto&) {});
    auto& summaries = providers_.read(threadSummariesProvider(roomId_));
    // Waits for a reply stamped more than 1800 s ahead, half of the server's lead and so with
    // ample margin. This proves the flag took effect; with an ordinary clock the comparisons below
    // would hold without testing anything.
    ASSERT_TRUE(eventually(summaries, [&](const std::vector<ThreadSummary>& list) {
        return list.size() == 1 && list[0].latestReplyAt
               && *list[0].latestReplyAt > QDateTime::currentDateTime().addSecs(1800);
    }));
    // The two lookups take user and root in opposite order. Both are strings, so the compiler does
    // not notice a swap.
    const auto openedAt = [&] { return ThreadOpenedMemory::instance().openedAt(userId_, rootId_); };
    const auto storedAt = [&] { return ThreadReadMarkerStore::instance().getOpenedAt(rootId_, userId_); };

    // The result is the number of threads marked, here the only one.
    EXPECT_EQ(awaitTask(markAllThreadsOpened({&providers_, &access}, roomId_)), 1);
    ASSERT_TRUE(openedAt() && storedAt());
    // Had the reply's own time been recorded, this value would lie almost an hour in the future.
    EXPECT_LE(*openedAt(), QDateTime::currentDateTime());
    EXPECT_LE(*storedAt(), QDateTime::currentDateTime());

    // Also when the room list marks every thread the room service holds.
    ThreadReadMarkerStore::instance().clearForUser(userId_);
    ThreadOpenedMemory::instance().clear();
    // The direct marking is given only the room's id and no summaries, so the room service must
    // hold the thread before it runs.
    ASSERT_EQ(awaitTask(rooms().fetchRoomThreadProjectionPage(roomId_)).rootEvents.size(), 1u);
    EXPECT_EQ(awaitTask(markAllRoomThreadsOpenedDirect(roomId_)), 1);
    ASSERT_TRUE(openedAt() && storedAt());
    EXPECT_LE(*openedAt(), QDateTime::currentDateTime());
    EXPECT_LE(*storedAt(), QDateTime::currentDateTime());
}

} // namespace
} // namespace tessaly::features::chat
