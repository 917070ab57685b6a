/*
 * Drives the room service with rooms made through the fixture and with client signals emitted by
 * hand, then checks which room lists, pinned changes and timelines it publishes. A recording
 * helper counts those outputs, while a wrapper around the HTTP transport counts member list
 * requests and can hold them back. The tests that count outputs stop the sync first and clear the
 * record, so that what is left comes from their own signals. Waits for a signal are set up before
 * the action that should raise it, and awaited afterwards. The other tests cover shared member
 * loads, a change of account and malformed room data.
 */
#include "core/social/matrix_social_service.h"
#include "platform/http/http_transport.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/hostile_events.h"
#include "tests/core/rooms/room_service_fixture.h"

namespace tessaly::core {
namespace {

// Passes every request on, counting the member list fetches and holding them
// while asked to.
class MemberFetchGate : public platform::http::HttpTransport {
public:
    explicit MemberFetchGate(std::shared_ptr<platform::http::HttpTransport> inner) : inner_(std::move(inner)) {}

    bool hold = false;
    int fetches = 0;

    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        // Only the path is compared, so a query string does not matter. The fetch is counted
        // before any hold, which lets a test read the count while the request is still waiting.
        if (request.url.path().endsWith(QStringLiteral("/members"))) {
            ++fetches;
            if (hold) {
                // Each held request gets a gate of its own, so they can be let go one at a time.
                // The local pointer keeps the gate alive in the suspended coroutine after
                // releaseNext has taken it off the list.
                auto gate = std::make_shared<testing::OnceGate>();
                held_.append(gate);
                co_await qCoro(gate.get(), &testing::OnceGate::opened);
            }
        }
        co_return co_await inner_->send(std::move(request));
    }
    void close() override { inner_->close(); }

    // Lets the longest held request go on to the inner transport. At least one must be held, since
    // takeFirst needs a list that is not empty.
    void releaseNext() { held_.takeFirst()->open(); }

private:
    std::shared_ptr<platform::http::HttpTransport> inner_;
    QList<std::shared_ptr<testing::OnceGate>> held_;
};

// Takes a copy to sort, for comparing deliveries whose order between rooms does not matter.
// Duplicates stay, so a room delivered twice still fails the comparison.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What the service published while a test played its events, listening to
// the timeline streams of the rooms given (which opens their timelines).
struct Published {
    int roomLists = 0;
    QStringList timelines;
    QStringList pinned;
    QList<QMetaObject::Connection> connections;
    std::vector<std::unique_ptr<TimelineSubscription>> streams;
    // Opened by each timeline delivery and replaced before each wait in awaitTimelines, because a
    // gate serves a single opening.
    std::shared_ptr<testing::OnceGate> delivered = std::make_shared<testing::OnceGate>();

    Published(MatrixRoomService& rooms, const QStringList& openRooms)
    {
        connections << QObject::connect(&rooms, &MatrixRoomService::roomListChanged, [this] { ++roomLists; });
        connections << QObject::connect(&rooms, &MatrixRoomService::pinnedEventIdsChanged,
                                        [this](const QString& roomId) { pinned << roomId; });
        // The subscriptions are kept in streams, so they last as long as this record.
        for (const QString& roomId : openRooms)
            streams.push_back(rooms.getTimelineStream(roomId).listen([this, roomId](const TimelineMessages&) {
                timelines << roomId;
                delivered->open();
            }));
    }
    ~Published()
    {
        // The lambdas capture this and were connected without a context object, so Qt would not
        // drop them by itself. A signal raised after this record is gone would otherwise write to
        // destroyed members.
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }

    // Starts the record afresh.
    void forget()
    {
        roomLists = 0;
        timelines.clear();
        pinned.clear();
    }
    // The timeline lists delivered since the record started, once count came.
    QStringList awaitTimelines(qsizetype count)
    {
        // Several deliveries may be needed, and each pass waits for one more on a fresh gate. With
        // count 2 and one room already recorded, a single pass is enough. If a wait ends without a
        // delivery the loop stops and the short list is returned, so the caller's comparison fails
        // instead of hanging.
        while (timelines.size() < count) {
            delivered = std::make_shared<testing::OnceGate>();
            if (!awaitTask(testing::nextEmission(delivered.get(), &testing::OnceGate::opened)))
                break;
        }
        return timelines;
    }
};

TEST_F(RoomServiceDevserverTest, ABurstOfRoomStateChangesIsFlushedOnceForTheRoomsItTouched)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    const QString c = createRoom("C");
    Published published(rooms(), {a, c});
    // Creating the rooms and opening their timelines may already have been recorded. The sync is
    // stopped before the record is cleared, so that nothing from the server is counted with the
    // burst.
    stopSync();
    published.forget();

    auto flushed = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged);
    // Ten changes over three rooms, with repeats such as the topic of A. Only C gets a pinned
    // events change, so it alone is expected in pinned.
    const std::vector<std::pair<QString, const char*>> burst = {
        {a, "m.room.name"},  {b, "m.room.topic"}, {c, "m.room.pinned_events"}, {a, "m.room.topic"},
        {b, "m.room.name"},  {a, "m.room.avatar"}, {b, "m.room.avatar"},     {c, "m.room.name"},
        {a, "m.room.topic"}, {b, "m.room.topic"}};
    for (const auto& [roomId, type] : burst)
        Q_EMIT client().roomStateEvent(roomId.toStdString(), stateEvent(type, ""));
    EXPECT_EQ(published.roomLists, 0) << "the changes wait for their window";

    ASSERT_TRUE(awaitTask(std::move(flushed)));
    EXPECT_EQ(published.roomLists, 1);
    // Only the open timelines among the touched rooms, each once.
    EXPECT_EQ(sorted(published.awaitTimelines(2)), sorted({a, c}));
    EXPECT_EQ(published.pinned, QStringList{c});
}

TEST_F(RoomServiceDevserverTest, ASyncThatTouchesNoRoomRefreshesEveryOpenTimelineAndTheListOnlyForDirectChats)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    Published published(rooms(), {a, b});
    stopSync();

    struct Case {
        const char* accountData;
        bool listEmitted;
    };
    for (const Case& row : {Case{"im.veska.unrelated", false}, Case{"m.direct", true}}) {
        published.forget();
        // A list that changes comes after its throttle; one that does not stays silent past it.
        auto emitted = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged,
                                             row.listEmitted ? testing::kAwaitCeiling : 1s);
        platform::matrix::SyncChanges sync;
        sync.nextBatch = "s1";
        sync.accountData.emplace_back(row.accountData, Json::object());
        // Present in both cases, so the first one also shows that a presence change alone does not
        // publish the list.
        sync.presence.push_back({"@someone:hs", "online", std::nullopt});
        Q_EMIT client().synced(sync);
        EXPECT_EQ(sorted(published.awaitTimelines(2)), sorted({a, b})) << row.accountData;
        EXPECT_EQ(awaitTask(std::move(emitted)), row.listEmitted) << row.accountData;
    }
}

TEST_F(RoomServiceDevserverTest, ASyncThatTouchesRoomsRefreshesOnlyTheirOpenTimelinesAndTheList)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    Published published(rooms(), {a, b});
    stopSync();
    published.forget();
    auto emitted = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged);

    platform::matrix::SyncChanges sync;
    sync.nextBatch = "s2";
    sync.rooms.push_back({b.toStdString(), "join"});
    Q_EMIT client().synced(sync);

    EXPECT_EQ(published.awaitTimelines(1), QStringList{b});
    EXPECT_TRUE(awaitTask(std::move(emitted)));
}

TEST_F(RoomServiceDevserverTest, ConcurrentMemberLoadsShareOneFetchAndALaterOneFetchesAgain)
{
    const QString roomId = createRoom("Members");
    auto gate = std::make_shared<MemberFetchGate>(client().httpClient());
    client().setHttpClient(gate);

    // Both loads are started before either is awaited, so the second call comes while the first is
    // still in flight.
    auto first = rooms().getRoomMembers(roomId);
    auto second = rooms().getRoomMembers(roomId);
    const auto firstMembers = awaitTask(std::move(first));
    const auto secondMembers = awaitTask(std::move(second));
    EXPECT_EQ(gate->fetches, 1);
    ASSERT_EQ(firstMembers.size(), 1u);
    EXPECT_EQ(firstMembers.front().userId, *client().userId());
    EXPECT_EQ(secondMembers.size(), firstMembers.size());

    // Both earlier loads have finished, so there is nothing left to share and the count goes from
    // 1 to 2.
    awaitTask(rooms().getRoomMembers(roomId));
    EXPECT_EQ(gate->fetches, 2);
    EXPECT_TRUE(awaitTask(rooms().getRoomMembers(QStringLiteral("!unknown:hs"))).empty());
    EXPECT_EQ(gate->fetches, 2) << "an unknown room asks nothing";
}

TEST_F(RoomServiceDevserverTest, AMemberLoadThatOutlivesTheResetLeavesTheNewAccountsLoadAlone)
{
    const QString roomId = createRoom("Members");
    auto gate = std::make_shared<MemberFetchGate>(client().httpClient());
    gate->hold = true;
    client().setHttpClient(gate);

    auto beforeReset = rooms().getRoomMembers(roomId);
    rooms().resetForNewAccount();
    auto afterReset = rooms().getRoomMembers(roomId);
    // Nothing has been awaited yet: both requests reached the transport within the calls
    // themselves and are now held, the older one first.
    EXPECT_EQ(gate->fetches, 2) << "the reset forgot the load in flight";

    // Frees the load from before the reset, which finishes while the newer one is still held.
    gate->releaseNext();
    awaitTask(std::move(beforeReset));
    // The late load must not have removed the current one: a third caller shares it.
    auto sharing = rooms().getRoomMembers(roomId);
    EXPECT_EQ(gate->fetches, 2);
    // One release is enough for two callers, as afterReset and sharing wait on the same request.
    gate->releaseNext();
    EXPECT_EQ(awaitTask(std::move(afterReset)).size(), 1u);
    EXPECT_EQ(awaitTask(std::move(sharing)).size(), 1u);
}

TEST_F(RoomServiceDevserverTest, AfterAnotherAccountSignsInTheListenersSeeNoneOfThePreviousRooms)
{
    const QString roomId = createRoom("Trước");
    std::vector<RoomInfo> last;
    QObject context;
    rooms().roomListStream(&context, [&last](const std::vector<RoomInfo>& list) { last = list; });
    // The current list must arrive during the subscribing call, as no wait comes before this
    // check. Seeing the room here gives the empty list at the end its meaning.
    ASSERT_TRUE(std::any_of(last.begin(), last.end(), [&](const RoomInfo& room) { return room.roomId == roomId; }));
    const int generation = rooms().serviceGeneration();
    const QString peer = QStringLiteral("@peer:hs");
    MatrixSocialService::instance().cacheExternalUserProfile(peer, {{QStringLiteral("display_name"), QStringLiteral("Lan")}});
    ASSERT_TRUE(MatrixSocialService::instance().extendedProfile(peer));

    awaitTask(session().logout());
    signIn(testing::uniqueLocalpart("binh"));
    // The new account's list follows its throttle.
    if (!last.empty())
        awaitTask(testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged));

    EXPECT_GT(rooms().serviceGeneration(), generation);
    EXPECT_TRUE(last.empty());
    EXPECT_FALSE(rooms().getRoomById(roomId));
    EXPECT_FALSE(MatrixSocialService::instance().extendedProfile(peer)) << "the social profiles went with the account";
}

TEST_F(RoomServiceDevserverTest, HostileRoomsAndEventsNeverFailTheRoomList)
{
    stopSync();
    testing::HostileEvents hostile(20261216);
    // Contents are objects, as the sync parser guarantees; their members are anything.
    const auto hostileContent = [&hostile] {
        Json content = Json::object();
        for (const char* key : {"name", "topic", "url", "alias", "join_rule", "type", "algorithm", "membership",
                                "displayname", "avatar_url", "is_direct", "pinned", "partition", "tags", "unread"})
            if (hostile.pick(2) == 0)
                content[key] = hostile.anyValue();
        return content;
    };
    const char* const stateTypes[] = {"m.room.create", "m.room.name", "m.room.topic", "m.room.avatar",
                                      "m.room.canonical_alias", "m.room.join_rules", "m.room.encryption",
                                      "m.room.member", "im.veska.room_type", "app.social.partition",
                                      "m.room.pinned_events", "m.room.history_visibility"};
    platform::matrix::SyncChanges sync;
    sync.nextBatch = "fuzz";
    sync.accountData = {{"m.direct", hostileContent()}, {"m.push_rules", hostileContent()}};
    for (int r = 0; r < 40; ++r) {
        platform::matrix::RoomChanges room;
        room.roomId = "!fuzz" + std::to_string(r) + ":hs";
        // Rooms 0, 5, 10 and so on up to 35 are invites, which makes 8 of the 40; the rest are
        // joined.
        room.membership = r % 5 == 0 ? "invite" : "join";
        for (const char* type : stateTypes) {
            // A social partition hides a room from the list: half the rooms have none.
            if (std::string(type) == "app.social.partition" && r % 2 == 0)
                continue;
            // The numbers passed in do not overlap between events. Room 3 uses 300 to 311 for its
            // state and 350 to 369 for its timeline.
            platform::matrix::StoredEvent event = hostile.event(r * 100 + room.state.size());
            event.type = type;
            // A member event is keyed by its own sender, and the other state types use the empty
            // key.
            event.stateKey = std::string(type) == "m.room.member" ? event.sender : std::string();
            event.content = hostileContent();
            room.state.push_back(std::move(event));
        }
        for (int i = 0; i < 20; ++i) {
            platform::matrix::StoredEvent event = hostile.event(r * 100 + 50 + i);
            // Generated content that is not an object is replaced, to keep to what the sync parser
            // guarantees.
            if (!event.content.is_object())
                event.content = hostileContent();
            room.timeline.push_back(std::move(event));
        }
        room.accountData = {{"m.tag", hostileContent()}, {"m.marked_unread", hostileContent()}};
        room.unreadNotifications = platform::matrix::UnreadNotifications{hostile.pick(5), hostile.pick(3)};
        // The heroes include an empty string and a room ID in place of a user ID.
        room.summary.heroes = std::vector<std::string>{"", "@u1:x", room.roomId};
        // A pick of 0 gives a joined count of -1.
        room.summary.joinedMemberCount = hostile.pick(4) - 1;
        sync.rooms.push_back(std::move(room));
    }

    // The changes are written to the store before the signals below announce them, so the rooms
    // can be found there when the service and the queries look them up.
    ASSERT_NO_THROW(client().database().applySync(sync));
    auto flushed = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged);
    ASSERT_NO_THROW({
        Q_EMIT client().synced(sync);
        for (const auto& room : sync.rooms)
            for (const auto& event : room.state)
                Q_EMIT client().roomStateEvent(room.roomId, event);
        for (RoomListFilter filter : {RoomListFilter::all, RoomListFilter::directMessages, RoomListFilter::groups})
            rooms().getRooms(filter);
        for (const auto& room : sync.rooms)
            rooms().getRoomInfoById(QString::fromStdString(room.roomId));
    });
    EXPECT_TRUE(awaitTask(std::move(flushed)));
    // The hostile rooms are listed or left out, never the cause of a failure.
    std::vector<RoomInfo> listed;
    // Asked again after the flush, so the list is also built once the service has worked through
    // the whole batch.
    ASSERT_NO_THROW(listed = rooms().getRooms());
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const RoomInfo& room) { return room.roomId.startsWith(QStringLiteral("!fuzz")); }));
}

} // namespace
} // namespace tessaly::core
