/*
 * Runs the room service against a devserver and checks what listeners of a room's timeline receive
 * as it is opened, paged, trimmed, refreshed or reset. Messages sent by the signed-in user or by a
 * peer travel through the server and sync into the store, and reach a Received listener as
 * complete lists. Service, session and client are shared by the whole process, so the cases work
 * on rooms they create themselves. Where emissions or open rooms are counted, stopSync comes
 * first, and the case then triggers the changes itself.
 */
#include "core/rooms/list/room_preview.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/run_until.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/timeline_waits.h"

#include <QPointer>
#include <set>

namespace tessaly::core {
namespace {

using testing::messageBodies;

// Every list one listener of a room's stream received.
struct Received {
    // Has to stay declared before subscription: the first list arrives while listen() still runs
    // in the constructor, so this vector must exist by then, and it is destroyed after the
    // subscription that writes to it.
    std::vector<TimelineMessages> lists;
    std::unique_ptr<TimelineSubscription> subscription;

    Received(MatrixRoomService& rooms, const QString& roomId)
        : subscription(rooms.getTimelineStream(roomId).listen([this](const TimelineMessages& list) {
              lists.push_back(list);
          }))
    {
    }

    // The next list, or false after a time-out.
    bool awaitNext(std::chrono::milliseconds timeout = testing::kAwaitCeiling)
    {
        return awaitTask(testing::nextEmission(subscription.get(), &TimelineSubscription::delivered, timeout));
    }
    bool awaitBody(const QString& body)
    {
        return testing::waitUntil(subscription.get(), &TimelineSubscription::delivered, [&] { return shows(body); });
    }
    // Looks at the latest list alone: a message that an earlier list showed and paging has since
    // pushed out of the window does not count.
    bool shows(const QString& body) const
    {
        return !lists.empty() && std::any_of(lists.back().begin(), lists.back().end(),
                                             [&](const TimelineMessage& row) { return row.body == body; });
    }
};

// Another account, on a client of its own.
struct Peer {
    explicit Peer(const QUrl& server)
    {
        const std::string name = testing::uniqueLocalpart("peer");
        EXPECT_TRUE(testing::registerDevserverAccount(server, name, "pw-peer-123"));
        client = testing::loggedInClient(server, dir, name, "pw-peer-123", "peer");
    }
    QString createRoom(const char* name) const
    {
        const Json body = {{"name", name}};
        return QString::fromStdString(awaitTask(client->api()->createRoom(body)));
    }

    // Declared before the client, which is built on it, so that the directory is removed after the
    // client is gone.
    QTemporaryDir dir;
    std::unique_ptr<platform::matrix::MatrixClient> client;
};

// Adds a second account to the signed-in one, and the means to fill a room and to play a sync. The
// flags go through to the devserver, so a derived fixture can change how it answers.
class RoomTimelinesDevserverTest : public RoomServiceDevserverTest {
protected:
    explicit RoomTimelinesDevserverTest(const QStringList& devserverFlags = {})
        : RoomServiceDevserverTest(devserverFlags)
    {
    }

    // The signed-in user joins the peer's room; false when no sync brought the join.
    static bool joinPeerRoom(const Peer& peer, const QString& roomId)
    {
        // The peer creates its rooms with a name and nothing else, which by Matrix defaults admits
        // invited users alone, so the invite has to be answered before the join is sent.
        awaitTask(peer.client->api()->invite(roomId.toStdString(), *client().userId()));
        awaitTask(client().api()->join(roomId.toStdString()));
        const auto joined = [&] {
            const auto room = rooms().getRoomById(roomId);
            return room && room->membership() == "join";
        };
        // The condition is tested before each wait, since the sync with the join may have been
        // handled while the join's answer was awaited; waiting first could then run into the
        // time-out.
        while (!joined())
            if (!awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)))
                return false;
        return true;
    }

    static void say(const QString& roomId, const std::string& text, platform::matrix::MatrixApi& api = *client().api())
    {
        // Shared by all cases of the run. A homeserver takes a repeated transaction ID from the
        // same device for a resend and answers with the first event, so restarting the count
        // within a session would lose messages.
        static int sent = 0;
        const std::string type = "m.room.message";
        const std::string transaction = "tl" + std::to_string(++sent);
        const Json content{{"msgtype", "m.text"}, {"body", text}};
        awaitTask(api.sendMessageEvent(roomId.toStdString(), type, transaction, content));
    }

    // A sync that touches the room, as the server's next one would.
    static void syncTouching(const QString& roomId, const std::string& batch)
    {
        platform::matrix::SyncChanges sync;
        sync.nextBatch = batch;
        sync.rooms.push_back({roomId.toStdString(), "join"});
        // Emits the client's own signal without asking the server. The room entry carries a
        // membership and no events, so listeners react although the room has no new content.
        Q_EMIT client().synced(sync);
    }
};

TEST_F(RoomTimelinesDevserverTest, OpeningARoomShowsItsStoredMessagesThenItsHistoryThenWhatAnotherClientSends)
{
    Peer peer(server_.url());
    const QString roomId = peer.createRoom("Lịch sử");
    for (int i = 0; i < 30; ++i)
        say(roomId, "tin " + std::to_string(i), *peer.client->api());
    // Joining brings only the newest messages into the store.
    ASSERT_TRUE(joinPeerRoom(peer, roomId));

    Received listener(rooms(), roomId);
    ASSERT_FALSE(listener.lists.empty()) << "the stored messages show at once";
    EXPECT_TRUE(listener.shows(QStringLiteral("tin 29")));
    EXPECT_FALSE(listener.shows(QStringLiteral("tin 0")));
    EXPECT_TRUE(listener.awaitBody(QStringLiteral("tin 0"))) << "the history from the server follows";

    say(roomId, "chào từ máy khác", *peer.client->api());
    EXPECT_TRUE(listener.awaitBody(QStringLiteral("chào từ máy khác")));
}

// Walks the window from the newest message to the room's creation and back. The timeline drops
// events at the end it moves away from, so the test collects the bodies itself: seen grows at the
// front, forward at the back, and both must end up as the same 2,000 messages.
TEST_F(RoomTimelinesDevserverTest, PagingBackThroughTwoThousandMessagesAndForwardAgainKeepsABoundedWindowWithoutGapOrRepeat)
{
    constexpr int kMessages = 2000;
    Peer peer(server_.url());
    const QString roomId = peer.createRoom("Dài");
    for (int i = 0; i < kMessages; ++i)
        say(roomId, "m " + std::to_string(i), *peer.client->api());
    // Joined after the messages: the client has only the newest and pages back for the rest.
    ASSERT_TRUE(joinPeerRoom(peer, roomId));
    stopSync();

    Received listener(rooms(), roomId);
    // openTimeline looks up and does not open: it returns what the listener above opened, or null.
    QPointer<platform::matrix::Timeline> timeline = rooms().openTimeline(roomId);
    ASSERT_TRUE(timeline);
    // Each page's bodies go in front of those seen before: together they must be the whole room in order.
    std::vector<std::string> seen = messageBodies(timeline->items());
    std::vector<std::size_t> added;
    std::size_t largest = 0;
    while (rooms().canRequestHistory(roomId)) {
        // The oldest event before the load marks the border: what stands in front of it afterwards
        // is the page just added. The ID is copied because the load changes the list it comes
        // from.
        const std::string oldestBefore = timeline->items().front().event.eventId;
        // A refused run is finished as soon as it is returned, whereas a started one waits for its
        // page; isReady() tells the two apart before anything is awaited.
        auto run = rooms().loadMoreMessages(roomId);
        // The opening's own history load may be under way: then the run is refused and its page awaited.
        const bool refused = run.isReady();
        if (refused) {
            ASSERT_FALSE(awaitTask(std::move(run)));
            ASSERT_TRUE(awaitTask(testing::nextEmission(timeline.data(), &platform::matrix::Timeline::changed)));
        } else {
            // Asked while the first run is still under way, so it must be refused instead of
            // fetching the same page twice.
            EXPECT_FALSE(awaitTask(rooms().loadMoreMessages(roomId))) << "one run at a time";
            ASSERT_TRUE(awaitTask(std::move(run)));
        }
        const auto& items = timeline->items();
        const auto previousOldest = std::find_if(items.begin(), items.end(),
                                                 [&](const auto& item) { return item.event.eventId == oldestBefore; });
        ASSERT_NE(previousOldest, items.end()) << "a page pushed out the oldest rows instead of the newest";
        const std::vector<platform::matrix::TimelineItem> page(items.begin(), previousOldest);
        const std::vector<std::string> older = messageBodies(page);
        // A page brought by the opening's own load goes into seen, but not into the sizes that are
        // checked for 50.
        if (!refused)
            added.push_back(page.size());
        seen.insert(seen.begin(), older.begin(), older.end());
        largest = std::max(largest, items.size());
    }
    EXPECT_FALSE(awaitTask(rooms().loadMoreMessages(roomId))) << "the start of the room was reached";
    // Pages of 50 make about 40 runs for 2,000 messages. The bound is lower because what the join
    // stored and the opening loaded needs no run. It also keeps the end() - 1 below valid.
    ASSERT_GT(added.size(), 30u);
    // A full screen asks for one page of 50 per run; the last page is what was left.
    EXPECT_TRUE(std::all_of(added.begin(), added.end() - 1, [](std::size_t n) { return n == 50; }));
    EXPECT_LE(largest, std::size_t(RoomTimelines::kRetainedEvents)) << "the window grew past its bound";
    // m.room.create is the first event of a Matrix room, so finding it in front proves that paging
    // ended at the real start and not at an early refusal.
    EXPECT_EQ(timeline->items().front().event.type, "m.room.create");
    ASSERT_EQ(seen.size(), std::size_t(kMessages));
    for (int i = 0; i < kMessages; ++i)
        ASSERT_EQ(seen[i], "m " + std::to_string(i)) << "gap or reorder at " << i;
    const auto& items = timeline->items();
    const auto& positions = rooms().eventPositionsFor(roomId, items);
    EXPECT_EQ(positions.size(), qsizetype(items.size()));
    EXPECT_EQ(positions.value(QString::fromStdString(items.back().event.eventId)), int(items.size()) - 1);

    // What the listener was last given is the window, every message once.
    std::set<QString> shown;
    for (const TimelineMessage& row : listener.lists.back()) {
        if (row.body.startsWith(QStringLiteral("m "))) {
            EXPECT_TRUE(shown.insert(row.eventId).second) << row.eventId.toStdString();
        }
    }
    EXPECT_EQ(shown.size(), messageBodies(items).size()) << "every page shows at once";

    // Forward again from the store: the newest pages come back in order, and nothing is asked of the server.
    ASSERT_TRUE(rooms().canRequestNewer(roomId));
    std::vector<std::string> forward = messageBodies(items);
    while (rooms().canRequestNewer(roomId)) {
        const std::string newestBefore = timeline->items().back().event.eventId;
        // Returns a plain bool instead of a task: the page is in the window when the call returns,
        // so the items can be compared right after it.
        ASSERT_TRUE(rooms().loadNewerMessages(roomId));
        const auto& now = timeline->items();
        const auto previousNewest = std::find_if(now.begin(), now.end(),
                                                 [&](const auto& item) { return item.event.eventId == newestBefore; });
        ASSERT_NE(previousNewest, now.end()) << "a newer page pushed out the newest rows";
        const std::vector<platform::matrix::TimelineItem> page(previousNewest + 1, now.end());
        const std::vector<std::string> newer = messageBodies(page);
        forward.insert(forward.end(), newer.begin(), newer.end());
        EXPECT_LE(now.size(), std::size_t(RoomTimelines::kRetainedEvents));
    }
    EXPECT_FALSE(rooms().loadNewerMessages(roomId));
    EXPECT_EQ(forward, seen) << "the pages forward repeat or miss messages";
    EXPECT_TRUE(listener.shows(QStringLiteral("m 1999")));

    // Closed by hand, the room keeps its whole list and pages no more.
    const auto shownRows = listener.lists.back().size();
    const QString kept = listener.lists.back().front().eventId;
    rooms().disposeTimeline(roomId);
    EXPECT_FALSE(awaitTask(rooms().loadMoreMessages(roomId)));
    EXPECT_FALSE(rooms().canRequestHistory(roomId));
    EXPECT_EQ(rooms().getCachedMessages(roomId).size(), shownRows);
    EXPECT_TRUE(rooms().getMessageById(roomId, kept));
}

TEST_F(RoomTimelinesDevserverTest, ARoomPagedBackReturnsToItsNewestMessagesWhereNewOnesArrive)
{
    constexpr int kMessages = 600;
    Peer peer(server_.url());
    const QString roomId = peer.createRoom("Về mới nhất");
    ASSERT_TRUE(joinPeerRoom(peer, roomId));
    for (int i = 0; i < kMessages; ++i)
        say(roomId, "n " + std::to_string(i), *peer.client->api());
    Received listener(rooms(), roomId);
    ASSERT_TRUE(listener.awaitBody(QStringLiteral("n 599")));
    QPointer<platform::matrix::Timeline> timeline = rooms().openTimeline(roomId);
    ASSERT_TRUE(timeline);
    // Pages back until the window has let go of its newest events, which is when canRequestNewer
    // turns true. A load that returns false may have met the opening's own one, so the timeline's
    // next change is awaited before trying again.
    while (!rooms().canRequestNewer(roomId) && rooms().canRequestHistory(roomId)) {
        if (!awaitTask(rooms().loadMoreMessages(roomId))) {
            ASSERT_TRUE(awaitTask(testing::nextEmission(timeline.data(), &platform::matrix::Timeline::changed)));
        }
    }
    ASSERT_TRUE(rooms().canRequestNewer(roomId));
    EXPECT_FALSE(listener.shows(QStringLiteral("n 599")));

    // What arrives meanwhile is stored, not shown; the way back shows it too.
    const Json content{{"msgtype", "m.text"}, {"body", "mới đến"}};
    const std::string arrived =
        awaitTask(peer.client->api()->sendMessageEvent(roomId.toStdString(), "m.room.message", "back1", content));
    // Waits for the store, not the listener: the message must stay out of the list while the
    // window ends further back, so the next check needs proof that it has arrived.
    while (!client().database().event(roomId.toStdString(), arrived))
        ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
    EXPECT_FALSE(listener.shows(QStringLiteral("mới đến")));
    EXPECT_TRUE(rooms().isStoredAfterLoaded(roomId, QString::fromStdString(arrived)));
    EXPECT_FALSE(rooms().isStoredAfterLoaded(roomId, listener.lists.back().back().eventId));

    rooms().showNewestMessages(roomId);
    EXPECT_FALSE(rooms().canRequestNewer(roomId));
    EXPECT_TRUE(listener.shows(QStringLiteral("mới đến")));
    EXPECT_TRUE(listener.shows(QStringLiteral("n 599")));
    // The window is back at its opening size instead of being stretched from the old position to
    // the newest message.
    EXPECT_EQ(timeline->items().size(), std::size_t(RoomTimelines::kStoredEventsOnOpen));
}

TEST_F(RoomTimelinesDevserverTest, ListenersOfARoomShareItsTimelineAndAResetEndsTheirStreamWithAnEmptyList)
{
    const QString roomId = createRoom("Chung");
    say(roomId, "một");
    while (rooms().getRoomInfoById(roomId)->lastMessage != QStringLiteral("một"))
        ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
    stopSync();

    Received first(rooms(), roomId);
    auto* timeline = rooms().openTimeline(roomId);
    Received second(rooms(), roomId);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(rooms().openTimeline(roomId), timeline) << "opened once";
    ASSERT_FALSE(first.lists.empty());
    ASSERT_FALSE(second.lists.empty());
    EXPECT_TRUE(second.shows(QStringLiteral("một")));
    rooms().refreshTimeline(roomId);
    EXPECT_EQ(first.lists.back().size(), second.lists.back().size());
    const auto shown = std::find_if(second.lists.back().begin(), second.lists.back().end(),
                                    [](const TimelineMessage& row) { return row.body == QStringLiteral("một"); });
    ASSERT_NE(shown, second.lists.back().end());
    const QString eventId = shown->eventId;
    EXPECT_EQ(rooms().getMessageById(roomId, eventId)->body, QStringLiteral("một"));

    rooms().resetForNewAccount();
    ASSERT_TRUE(first.lists.back().empty());
    ASSERT_TRUE(second.lists.back().empty());
    EXPECT_FALSE(rooms().getMessageById(roomId, eventId)) << "nothing cached, nothing open";
    EXPECT_TRUE(first.subscription->isActive()) << "listeners stay subscribed";
    const auto seen = first.lists.size();

    Received later(rooms(), roomId);
    rooms().refreshTimeline(roomId);
    EXPECT_TRUE(later.shows(QStringLiteral("một"))) << "a new stream, a new controller";
    EXPECT_EQ(first.lists.size(), seen) << "the old stream carries nothing more";
}

TEST_F(RoomTimelinesDevserverTest, AtMostFourTimelinesStayOpenBesidesTheLeasedAndTheActiveRoom)
{
    QStringList roomIds;
    for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6"})
        roomIds << createRoom(name);
    stopSync();
    const auto openRooms = [&] {
        QStringList open;
        for (const QString& roomId : roomIds)
            if (rooms().openTimeline(roomId))
                open << roomId;
        return open;
    };

    const TimelineLease lease = rooms().retainRoomTimeline(roomIds[0]);
    rooms().setActiveRoomId(roomIds[1]);
    // The leased R1 and the active R2 count toward the four but are not closed. Opening R5 makes
    // five and closes R3, the oldest unprotected one; opening R6 closes R4 in the same way.
    for (const QString& roomId : roomIds)
        rooms().getOrCreateTimeline(roomId);
    // The least recently used go first; the leased and the active one stay.
    EXPECT_EQ(openRooms(), (QStringList{roomIds[0], roomIds[1], roomIds[4], roomIds[5]}));

    // No longer active, R2 loses its protection. It was used before R5 and R6, so opening R3 again
    // makes five and closes R2.
    rooms().clearActiveRoomId(roomIds[1]);
    rooms().getOrCreateTimeline(roomIds[2]);
    EXPECT_EQ(openRooms(), (QStringList{roomIds[0], roomIds[2], roomIds[4], roomIds[5]}));

    // Five leased rooms stay open; releasing one lets the trim close it.
    std::vector<TimelineLease> more;
    // Together with R1 this makes five leases, one over the limit. None of the leased rooms may be
    // closed, so the limit gives way until a lease ends.
    for (const QString& roomId : {roomIds[1], roomIds[3], roomIds[4], roomIds[5]}) {
        more.push_back(rooms().retainRoomTimeline(roomId));
        rooms().getOrCreateTimeline(roomId);
    }
    EXPECT_EQ(openRooms(), (QStringList{roomIds[0], roomIds[1], roomIds[3], roomIds[4], roomIds[5]}));
    rooms().releaseTimelineLease(roomIds[0], lease);
    EXPECT_EQ(openRooms(), (QStringList{roomIds[1], roomIds[3], roomIds[4], roomIds[5]}));
    // A second release of the same lease must not take away another room's protection: the four
    // that remain are still leased.
    rooms().releaseTimelineLease(roomIds[0], lease);
    EXPECT_EQ(openRooms().size(), 4) << "a released lease only trims";
}

TEST_F(RoomTimelinesDevserverTest, ShowingARoomMakesItsTimelineTheMostRecentlyUsed)
{
    QStringList roomIds;
    for (const char* name : {"R1", "R2", "R3", "R4", "R5"})
        roomIds << createRoom(name);
    stopSync();
    // Fills the limit of four, so that opening R5 has to close one. By order of opening that would
    // be R1, but showing it moved it behind the others, and R2 goes.
    for (int i = 0; i < 4; ++i)
        rooms().getOrCreateTimeline(roomIds[i]);
    // Shown and left again: the oldest open room is now the newest.
    rooms().setActiveRoomId(roomIds[0]);
    rooms().clearActiveRoomId(roomIds[0]);
    rooms().getOrCreateTimeline(roomIds[4]);
    EXPECT_TRUE(rooms().openTimeline(roomIds[0]));
    EXPECT_FALSE(rooms().openTimeline(roomIds[1]));
}

TEST_F(RoomTimelinesDevserverTest, TheMessageListsOfAtMostTwentyRoomsStayBesidesTheActiveAndTheOpenOnes)
{
    QStringList roomIds;
    for (int i = 0; i < 23; ++i)
        roomIds << createRoom("Phòng");
    stopSync();
    rooms().setActiveRoomId(roomIds[0]);
    for (const QString& roomId : roomIds)
        rooms().getOrCreateTimeline(roomId);

    std::vector<int> cached;
    // An empty list stands for a dropped one here, which works because a new room has rows to show
    // even before its first message.
    for (int i = 0; i < roomIds.size(); ++i)
        if (!rooms().getCachedMessages(roomIds[i]).empty())
            cached.push_back(i);
    // The oldest that are neither active nor open went first.
    std::vector<int> expected = {0};
    // Of 23 lists 20 stay: number 0 because its room is active, and 4 to 22, which are 19. The
    // active and the open rooms count toward the twenty, so 1, 2 and 3 have gone.
    for (int i = 4; i < roomIds.size(); ++i)
        expected.push_back(i);
    EXPECT_EQ(cached, expected);
}

TEST_F(RoomTimelinesDevserverTest, AnOpenThatWasResetOrOpenedAgainWritesNothing)
{
    // A room per case: a second open of one room would find its history stored.
    const QString resetRoom = createRoom("Cũ 1");
    const QString reopenedRoom = createRoom("Cũ 2");
    for (const QString& roomId : {resetRoom, reopenedRoom}) {
        for (int i = 0; i < 15; ++i)
            say(roomId, "cũ " + std::to_string(i));
        // The stored prev_batch token is where a request for older history starts; the case needs
        // it in place so that the open has a page to load that can arrive late.
        while (!client().database().prevBatch(roomId.toStdString()))
            ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
    }
    stopSync();

    for (const bool reset : {true, false}) {
        const QString roomId = reset ? resetRoom : reopenedRoom;
        Received stale(rooms(), roomId);
        // Watches the first Timeline object without owning it: the service lets go of it below,
        // but it still has to report the arrival of its page.
        QPointer<platform::matrix::Timeline> opened = rooms().openTimeline(roomId);
        ASSERT_TRUE(opened);
        const auto seen = stale.lists.size();
        // The history page is on its way when the open goes stale.
        if (reset)
            rooms().resetForNewAccount();
        else
            rooms().disposeTimeline(roomId);
        // Measured after the reset or the disposal, since the two differ: a reset clears the
        // cached list, a disposal keeps it. The late page must change neither result.
        const auto cachedAfter = rooms().getCachedMessages(roomId).size();
        ASSERT_TRUE(awaitTask(testing::nextEmission(opened.data(), &platform::matrix::Timeline::changed)))
            << "the page arrives";
        EXPECT_EQ(stale.lists.size(), seen + (reset ? 1 : 0)) << "only the reset's empty list";
        EXPECT_EQ(rooms().getCachedMessages(roomId).size(), cachedAfter);
        EXPECT_EQ(rooms().openTimeline(roomId), nullptr);
        EXPECT_EQ(stale.subscription->isActive(), reset) << "a disposal ends the stream, a reset does not";
    }
}

TEST_F(RoomTimelinesDevserverTest, ABurstOfUpdatesIsEmittedOnceAndAnImmediateEmissionClosesTheWindow)
{
    const QString roomId = createRoom("Dồn");
    stopSync();
    Received listener(rooms(), roomId);
    // The initial history load ends with an emission of its own.
    ASSERT_TRUE(listener.awaitNext());

    auto seen = listener.lists.size();
    // Five syncs within one window: the first starts it, the others join it, and a single list
    // goes out when it ends.
    for (int i = 0; i < 5; ++i)
        syncTouching(roomId, "burst" + std::to_string(i));
    EXPECT_EQ(listener.lists.size(), seen) << "the window is open";
    ASSERT_TRUE(listener.awaitNext());
    EXPECT_EQ(listener.lists.size(), seen + 1);
    // The silence proves something as long as 300 ms is longer than the window; a longer window
    // would need a longer wait here.
    EXPECT_FALSE(listener.awaitNext(300ms)) << "one emission for the burst";

    seen = listener.lists.size();
    syncTouching(roomId, "before-refresh");
    // Sends the pending update along at once and ends the window, so the sync before it causes no
    // second list.
    rooms().refreshTimeline(roomId);
    EXPECT_EQ(listener.lists.size(), seen + 1) << "at once";
    EXPECT_FALSE(listener.awaitNext(300ms)) << "the window's timer never fires";
}

TEST_F(RoomTimelinesDevserverTest, RefreshingAllTimelinesEmitsEveryOpenRoomOnceWithinTheWindow)
{
    const QString first = createRoom("Khoá một");
    const QString second = createRoom("Khoá hai");
    const QString closed = createRoom("Khoá đóng");
    stopSync();
    Received one(rooms(), first);
    Received two(rooms(), second);
    // The initial history loads end with emissions of their own, in either order.
    const auto storedOne = one.lists.size();
    const auto storedTwo = two.lists.size();
    // Waits on both counts together: awaiting one listener after the other could miss an emission
    // that came during the first wait.
    ASSERT_TRUE(testing::runUntil([&] { return one.lists.size() > storedOne && two.lists.size() > storedTwo; }));

    const auto seenOne = one.lists.size();
    const auto seenTwo = two.lists.size();
    DebugConsoleCapture console;
    rooms().refreshAllTimelines();
    EXPECT_TRUE(console.contains(
        QStringLiteral("🔄 [MatrixRoomService] Refreshing all active timelines after key restoration...")));
    EXPECT_EQ(one.lists.size(), seenOne) << "the window is open";
    EXPECT_TRUE(testing::runUntil([&] { return one.lists.size() > seenOne && two.lists.size() > seenTwo; }));
    EXPECT_FALSE(one.awaitNext(300ms)) << "one emission per room";
    EXPECT_EQ(one.lists.size(), seenOne + 1);
    EXPECT_EQ(two.lists.size(), seenTwo + 1);
    EXPECT_FALSE(rooms().openTimeline(closed)) << "a room not open stays closed";
}

TEST_F(RoomTimelinesDevserverTest, TheRoomListPreviewFollowsAMessageOnlyTheOpenTimelineHolds)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "clear");
        const QString roomId = createRoom(encrypted ? "Xem trước kín" : "Xem trước", encrypted);
        say(roomId, "cũ");
        while (rooms().getRoomInfoById(roomId)->lastMessage != QStringLiteral("cũ"))
            ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
        // No sync brings the message: only the open timeline has it.
        stopSync();
        Received listener(rooms(), roomId);
        std::vector<QString> previews;
        // The lambda holds references to roomId and previews, which end with this pass, while the
        // service lives on. Nothing ties the connection to their lifetime, so it has to be cut by
        // hand below.
        const auto recording = QObject::connect(&rooms(), &MatrixRoomService::roomListChanged,
                                                [&](const std::vector<RoomInfo>& list) {
                                                    for (const RoomInfo& room : list)
                                                        if (room.roomId == roomId)
                                                            previews.push_back(room.lastMessage.value_or(QString()));
                                                });
        const QString text = QStringLiteral("mới trong dòng thời gian");
        const QString eventId = awaitTask(rooms().sendTextMessage(roomId, text));
        const auto followed = [&] {
            return !previews.empty() && previews.back() == text && rooms().getRoomInfoById(roomId)->lastEventId == eventId;
        };
        // Leaves the loop with break instead of an ASSERT, which would return from the test with
        // the connection still in place and its references dead.
        while (!followed())
            if (!awaitTask(testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged)))
                break;
        QObject::disconnect(recording);
        EXPECT_TRUE(followed()) << "the list asked for with the room's new last event";
        // The next pass waits for a sync to bring its first message, so the loop stopped above has
        // to run again.
        client().ensureSyncing();
    }
}

// The stored events hold only reactions, so the repair reads the server's
// newest page: wrapped as the server keeps them, they are still reactions.
TEST_F(RoomTimelinesDevserverTest, ARepairedPreviewOfAnEncryptedRoomNeverShowsAReactionAsUnreadable)
{
    const QString roomId = createRoom("Sửa kín", true);
    const QString messageId = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("tin kín")));
    // Sixteen different keys, as a Matrix server may refuse a user's second reaction to an event
    // with the same key.
    const QStringList keys = QStringLiteral("👍 ❤️ 😂 😮 😢 🙏 🔥 🎉 👏 💯 ✅ 👀 🤝 💪 🌟 🚀").split(u' ');
    for (const QString& key : keys)
        awaitTask(rooms().addReaction(messageId, key, roomId));
    // Needs more than sixteen encrypted events among the latest forty, so at least seventeen: the
    // message and its reactions, which are stored as m.room.encrypted too.
    const auto allStored = [&] {
        const auto room = client().getRoomById(roomId.toStdString());
        if (!room)
            return false;
        const auto events = room->latestEvents(40);
        return std::count_if(events.begin(), events.end(), [](const auto& event) {
                   return event.type == "m.room.encrypted";
               }) > keys.size();
    };
    while (!allStored())
        ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
    stopSync();

    // Makes the service start over, so that the row read below is a repaired one and not the
    // preview kept while the messages were sent. The repair takes time, hence the wait for rest.
    rooms().resetForNewAccount(false);
    ASSERT_TRUE(testing::runUntil([] { return rooms().roomListAtRest(); }));
    const auto row = rooms().getRoomInfoById(roomId);
    ASSERT_TRUE(row);
    EXPECT_NE(row->lastMessage, kUndecryptablePreview);
    client().ensureSyncing();
}

// A thread reply's readers are those of its thread, in a clear room and in an
// encrypted one where a peer's client kept the relation inside the ciphertext only.
TEST_F(RoomTimelinesDevserverTest, AThreadReplyListsTheThreadsReadersAlsoWithItsRelationOnlyInTheCiphertext)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "clear");
        Peer peer(server_.url());
        const QString roomId = createRoom(encrypted ? "Luồng kín" : "Luồng", encrypted);
        awaitTask(client().api()->invite(roomId.toStdString(), *peer.client->userId()));
        awaitTask(peer.client->api()->join(roomId.toStdString()));
        const QString userId = QString::fromStdString(*client().userId());
        ReadReceiptPrivacy::setEnabled(true, userId);
        const TimelineLease lease = rooms().retainRoomTimeline(roomId);
        const QString rootId = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("gốc")));
        const Json reply{{"msgtype", "m.text"},
                         {"body", "trả lời"},
                         {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", rootId.toStdString()}}}};
        std::string type = "m.room.message";
        Json content = reply;
        if (encrypted) {
            // The type inside the ciphertext has to be m.room.message, so type changes to
            // m.room.encrypted after this call and not before.
            content = awaitTask(client().encryption()->encrypt(roomId.toStdString(), type, reply));
            // Leaves the relation in the ciphertext alone: the server sees an ordinary encrypted
            // event, and the receiving side learns of the thread by decrypting it.
            content.erase("m.relates_to");
            type = "m.room.encrypted";
        }
        const QString replyId = QString::fromStdString(awaitTask(client().api()->sendMessageEvent(
            roomId.toStdString(), type, encrypted ? "thr-e" : "thr-c", content)));
        // The last argument makes it a receipt for the thread of the root message, not one for the
        // whole room.
        awaitTask(peer.client->api()->sendReceipt(roomId.toStdString(), "m.read", replyId.toStdString(),
                                                  rootId.toStdString()));

        ASSERT_TRUE(testing::runUntil([&] { return !rooms().getEventReadReceipts(roomId, replyId).empty(); }))
            << "the thread's receipt lists its reader";
        // The timeline shows the reply once its update has gone out, which may come after the receipt.
        const auto shownReply = [&] {
            const auto shown = rooms().getCachedMessages(roomId);
            const auto found =
                std::find_if(shown.begin(), shown.end(), [&](const auto& m) { return m.eventId == replyId; });
            return found == shown.end() ? std::nullopt : std::optional(*found);
        };
        ASSERT_TRUE(testing::runUntil([&] { return shownReply().has_value(); })) << "the timeline shows the reply";
        const auto message = shownReply();
        EXPECT_EQ(message->threadRootId, rootId);
        EXPECT_EQ(rooms().getMessageReaders(roomId, *message),
                  QSet<QString>{QString::fromStdString(*peer.client->userId())});
        ReadReceiptPrivacy::setEnabled(false, userId);
        rooms().releaseTimelineLease(roomId, lease);
    }
}

// The server holds the first history page until the test lets it go.
class HeldHistoryTimelinesTest : public RoomTimelinesDevserverTest {
protected:
    // Holds back the first answer on /messages, the endpoint that serves a room's history, and
    // lets later ones pass.
    HeldHistoryTimelinesTest()
        : RoomTimelinesDevserverTest({QStringLiteral("--hold-path"), QStringLiteral("/messages"),
                                      QStringLiteral("--hold-first"), QStringLiteral("1")})
    {
    }
};

TEST_F(HeldHistoryTimelinesTest, ARoomOpenedAgainWhileItsFirstHistoryLoadRunsLoadsItsHistoryAgain)
{
    Peer peer(server_.url());
    const QString roomId = peer.createRoom("Mở lại");
    for (int i = 0; i < 30; ++i)
        say(roomId, "lại " + std::to_string(i), *peer.client->api());
    // Joined after the messages: the first screen needs history from the server.
    ASSERT_TRUE(joinPeerRoom(peer, roomId));
    stopSync();

    QPointer<platform::matrix::Timeline> first;
    {
        Received before(rooms(), roomId);
        first = rooms().openTimeline(roomId);
        ASSERT_TRUE(first);
        // Waits until the server has the request in hand. Disposing earlier could end the load
        // before it was sent, and the new open's request would then be the one held.
        ASSERT_EQ(testing::awaitHeldAnswers(server_.url()), 1) << "the first open's history is on its way";
        rooms().disposeTimeline(roomId);
    }
    Received again(rooms(), roomId);
    ASSERT_NE(rooms().openTimeline(roomId), first.data());
    EXPECT_FALSE(again.shows(QStringLiteral("lại 0")));
    // The first open's page is still held: only a load of the new open's own can bring it.
    EXPECT_TRUE(again.awaitBody(QStringLiteral("lại 0"))) << "the new open loads its own history";
    // One answer is still held at the end: the first page was not delivered meanwhile, so the
    // history came by the second request.
    EXPECT_EQ(testing::releaseHeldAnswers(server_.url()), 1);
}

} // namespace
} // namespace tessaly::core
