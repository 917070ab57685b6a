#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_loop.h"
#include "platform/matrix/timeline.h"
#include "devserver_client.h"
#include "test_homeserver.h"
#include "timeline_waits.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <iostream>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::messageBodies;
using tessaly::testing::reachStatus;

// The next synced() of the loop, or nullopt after ten seconds.
QCoro::Task<std::optional<SyncChanges>> nextSync(SyncLoop* loop)
{
    const auto changes = co_await tessaly::testing::nextValue<SyncChanges>(loop, &SyncLoop::synced);
    if (!changes)
        co_return std::nullopt;
    co_return SyncChanges(*changes);
}

std::size_t timelineEventsOf(const SyncChanges& changes, const std::string& roomId)
{
    for (const RoomChanges& room : changes.rooms)
        if (room.roomId == roomId)
            return room.timeline.size();
    return 0;
}

class DevserverSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString(); }

    std::string storePath() const { return dir_.filePath("alice.db").toStdString(); }

    tessaly::testing::TestHomeserver server_;
    const std::string alice_ = tessaly::testing::uniqueLocalpart("alice");
    QTemporaryDir dir_;
    http::HttpClient http_;
};

TEST_F(DevserverSessionTest, RegisterSendPageBackAndResumeFromTheStore)
{
    MatrixApi api(http_, server_.url());
    // Registration runs its one auth stage from the flows the server reports.
    const RegisterOutcome first = awaitTask(api.registerAccount({{"username", alice_}, {"password", "pw-123456"}}));
    ASSERT_TRUE(first.auth.has_value());
    ASSERT_EQ(first.auth->nextStage(), "m.login.dummy");
    const RegisterOutcome second = awaitTask(api.registerAccount(
        {{"username", alice_}, {"password", "pw-123456"},
         {"auth", {{"type", "m.login.dummy"}, {"session", first.auth->session.value_or("")}}}}));
    ASSERT_TRUE(second.session.has_value());
    const LoginResult login = awaitTask(api.loginWithPassword(alice_, "pw-123456"));
    EXPECT_EQ(awaitTask(api.whoami()), login.userId);

    const std::string roomId = awaitTask(api.createRoom({{"name", "Lobby"}}));
    for (int i = 0; i < 6; ++i)
        awaitTask(api.sendMessageEvent(roomId, "m.room.message", "pre-" + std::to_string(i),
                                        {{"msgtype", "m.text"}, {"body", "old " + std::to_string(i)}}));

    std::optional<std::string> savedToken;
    std::size_t storedEvents = 0;
    {
        MatrixStore store(storePath());
        SyncLoop loop(api, store);
        loop.setFilter({{"room", {{"timeline", {{"limit", 2}}}}}});
        loop.start();
        ASSERT_TRUE(awaitTask(nextSync(&loop)).has_value());
        EXPECT_EQ(store.timeline(roomId, 100).size(), 2u);

        Timeline timeline(api, store, roomId);
        timeline.load(50);
        QObject::connect(&loop, &SyncLoop::synced, &timeline, &Timeline::applySync);
        EXPECT_GT(awaitTask(timeline.loadOlder(20)), 0);
        EXPECT_GT(store.timeline(roomId, 100).size(), 6u);

        const std::string txn = timeline.send("m.room.message", {{"msgtype", "m.text"}, {"body", "hello"}});
        EXPECT_TRUE(awaitTask(reachStatus(&timeline, txn, TimelineItem::Status::Synced)));
        loop.stop();
        savedToken = store.nextBatch();
        storedEvents = store.timeline(roomId, 100).size();
    }
    ASSERT_TRUE(savedToken.has_value());

    // A restarted client picks up from the saved token: the next sync only brings what is new.
    MatrixApi restarted(http_, server_.url());
    restarted.setAccessToken(login.accessToken);
    MatrixStore store(storePath());
    EXPECT_EQ(store.nextBatch(), savedToken);
    awaitTask(restarted.sendMessageEvent(roomId, "m.room.message", "after", {{"msgtype", "m.text"}, {"body", "new"}}));
    SyncLoop loop(restarted, store);
    loop.start();
    const std::optional<SyncChanges> resumed = awaitTask(nextSync(&loop));
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(timelineEventsOf(*resumed, roomId), 1u);
    EXPECT_EQ(store.timeline(roomId, 100).size(), storedEvents + 1);
    EXPECT_EQ(store.timeline(roomId, 100).back().content["body"], "new");
    loop.stop();
    awaitTask(restarted.logout());
}

TEST(DevserverPagingTest, AGapSyncedWhileABackPageIsOnItsWayIsLoadedWhenPagingOn)
{
    // The first back page is held until the gap is in.
    tessaly::testing::TestHomeserver server({"--hold-path", "/messages", "--hold-first", "1"});
    if (server.skipReason())
        GTEST_SKIP() << *server.skipReason();
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    const std::string user = tessaly::testing::uniqueLocalpart("pager");
    ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server.url(), user, "pw-123456"));
    http::HttpClient http;
    MatrixApi api(http, server.url());
    awaitTask(api.loginWithPassword(user, "pw-123456"));
    const std::string roomId = awaitTask(api.createRoom({{"name", "Khoảng trống"}}));
    std::vector<std::string> written;
    const auto say = [&](const std::string& body) {
        const std::string txn = "t" + std::to_string(written.size());
        awaitTask(api.sendMessageEvent(roomId, "m.room.message", txn, {{"msgtype", "m.text"}, {"body", body}}));
        written.push_back(body);
    };
    for (int i = 0; i < 6; ++i)
        say("old " + std::to_string(i));

    QTemporaryDir dir;
    MatrixStore store(dir.filePath("pager.db").toStdString());
    SyncLoop loop(api, store);
    loop.setFilter({{"room", {{"timeline", {{"limit", 2}}}}}});
    loop.start();
    ASSERT_TRUE(awaitTask(nextSync(&loop)).has_value());
    Timeline timeline(api, store, roomId);
    timeline.load(50);
    QObject::connect(&loop, &SyncLoop::synced, &timeline, &Timeline::applySync);

    // Paused, so that the next sync holds more than its limit: a gap.
    loop.stop();
    auto page = timeline.loadOlder(2);
    ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server.url()), 1);
    for (int i = 0; i < 6; ++i)
        say("new " + std::to_string(i));
    loop.start();
    const std::optional<SyncChanges> gap = awaitTask(nextSync(&loop));
    ASSERT_TRUE(gap.has_value());
    ASSERT_EQ(gap->rooms.size(), 1u);
    ASSERT_TRUE(gap->rooms[0].limited);
    ASSERT_TRUE(timeline.isLoadingOlder()) << "the page asked before the gap is still on its way";
    ASSERT_EQ(tessaly::testing::releaseHeldAnswers(server.url()), 1);
    awaitTask(std::move(page));

    while (timeline.canLoadOlder())
        awaitTask(timeline.loadOlder(50));
    EXPECT_EQ(messageBodies(timeline.items()), written) << "every event between the page and the gap is loaded";
    std::vector<StoredEvent> stored = store.timeline(roomId, 100);
    EXPECT_EQ(stored.front().type, "m.room.create");
    std::vector<TimelineItem> storedItems;
    for (StoredEvent& event : stored)
        storedItems.push_back({std::move(event)});
    EXPECT_EQ(messageBodies(storedItems), written) << "the store holds the room once, in order";
    loop.stop();
}

TEST(SyncLoopFrozenServerTest, EachPollFailsByItsMarginAndTheSyncResumesAsSoonAsTheServerAnswers)
{
    tessaly::testing::DevserverProcess server;
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    const std::string user = tessaly::testing::uniqueLocalpart("frozen");
    ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server.url(), user, "pw-frozen"));
    http::HttpClient http;
    MatrixApi api(http, server.url());
    api.setAccessToken(awaitTask(api.loginWithPassword(user, "pw-frozen")).accessToken);
    QTemporaryDir dir;
    MatrixStore store(dir.filePath("frozen.db").toStdString());
    SyncLoop loop(api, store);
    loop.setPollTimeout(std::chrono::seconds(1));
    loop.setPollMargin(std::chrono::seconds(1));
    int synced = 0;
    QObject::connect(&loop, &SyncLoop::synced, [&synced] { ++synced; });
    QElapsedTimer clock;
    std::vector<qint64> failedAt;
    QObject::connect(&loop, &SyncLoop::syncFailed, [&] { failedAt.push_back(clock.elapsed()); });
    loop.start();
    ASSERT_TRUE(tessaly::testing::waitUntil(&loop, &SyncLoop::synced, [&synced] { return synced > 0; }));

    server.freeze();
    clock.start();
    // The third poll left unanswered is the first that is given longer.
    ASSERT_TRUE(tessaly::testing::waitUntil(&loop, &SyncLoop::syncFailed, [&] { return failedAt.size() >= 3; }));
    EXPECT_LT(failedAt.front(), http::HttpClient::defaultTimeout.count())
        << "a frozen server shows by the poll's margin, not by the transport's own time-out";

    const int before = synced;
    server.thaw();
    clock.restart();
    ASSERT_TRUE(tessaly::testing::waitUntil(&loop, &SyncLoop::synced, [&] { return synced > before; }));
    const qint64 resumedMs = clock.elapsed();
    std::cout << "first sync " << resumedMs << " ms after the server answered again, " << failedAt.size()
              << " failed polls while frozen\n";
    EXPECT_LT(resumedMs, SyncLoop::backoffDelay(int(failedAt.size())).count())
        << "the sync did not wait out the back-off its failures call for";
    loop.stop();
}

} // namespace
} // namespace tessaly::platform::matrix
