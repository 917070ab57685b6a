#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/http/http_transport.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/hostile_events.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// Passes every request on, counting the member list fetches and holding them
// while asked to.
class MemberFetchGate : public platform::http::HttpTransport {
public:
    explicit MemberFetchGate(std::shared_ptr<platform::http::HttpTransport> inner) : inner_(std::move(inner)) {}

    bool hold = false;
    int fetches = 0;

    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        if (request.url.path().endsWith(QStringLiteral("/members"))) {
            ++fetches;
            if (hold) {
                auto gate = std::make_shared<testing::OnceGate>();
                held_.append(gate);
                co_await qCoro(gate.get(), &testing::OnceGate::opened);
            }
        }
        co_return co_await inner_->send(std::move(request));
    }
    void close() override { inner_->close(); }

    void releaseNext() { held_.takeFirst()->open(); }

private:
    std::shared_ptr<platform::http::HttpTransport> inner_;
    QList<std::shared_ptr<testing::OnceGate>> held_;
};

// The room service over the process's session, signed in to the devserver.
class RoomServiceDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        RoomSessions::install(MatrixService::instance());
        signIn(testing::uniqueLocalpart("an"));
    }
    void TearDown() override
    {
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }
    static platform::matrix::MatrixClient& client() { return session().client(); }

    void signIn(const std::string& localpart)
    {
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(), QString::fromStdString(localpart),
                                            QStringLiteral("pw-room-service")));
        ASSERT_TRUE(session().isLoggedIn());
    }

    // A room of the signed-in user, known to its client once a sync brought it.
    QString createRoom(const char* name)
    {
        Json body = {{"name", name}};
        const std::string id = awaitTask(client().api()->createRoom(body));
        const QString roomId = QString::fromStdString(id);
        for (int round = 0; round < 20 && !rooms().getRoomById(roomId); ++round)
            awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced, 10s));
        EXPECT_TRUE(rooms().getRoomById(roomId)) << name;
        return roomId;
    }

    // Stops the sync loop, so that only the syncs a test plays reach the
    // service, and lets the room lists still due from the earlier ones (and
    // the previews they repair) go out.
    void stopSync()
    {
        awaitTask(client().abortSync());
        for (int round = 0; round < 5; ++round)
            if (!awaitTask(testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 1s)))
                return;
        ADD_FAILURE() << "the room list never came to rest";
    }

    static platform::matrix::StoredEvent stateEvent(const char* type, const std::string& stateKey)
    {
        platform::matrix::StoredEvent event;
        event.type = type;
        event.stateKey = stateKey;
        event.sender = client().userId().value_or(std::string());
        return event;
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What the service published while a test played its events.
struct Published {
    int roomLists = 0;
    QStringList timelines;
    QStringList pinned;
    QList<QMetaObject::Connection> connections;

    explicit Published(MatrixRoomService& rooms)
    {
        connections << QObject::connect(&rooms, &MatrixRoomService::roomListChanged, [this] { ++roomLists; });
        connections << QObject::connect(&rooms, &MatrixRoomService::timelineEmissionRequested,
                                        [this](const QString& roomId) { timelines << roomId; });
        connections << QObject::connect(&rooms, &MatrixRoomService::pinnedEventIdsChanged,
                                        [this](const QString& roomId) { pinned << roomId; });
    }
    ~Published()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
};

TEST_F(RoomServiceDevserverTest, ABurstOfRoomStateChangesIsFlushedOnceForTheRoomsItTouched)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    const QString c = createRoom("C");
    const auto openA = rooms().retainRoomTimeline(a);
    const auto openC = rooms().retainRoomTimeline(c);
    stopSync();
    Published published(rooms());

    auto flushed = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 5s);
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
    EXPECT_EQ(sorted(published.timelines), sorted({a, c}));
    EXPECT_EQ(published.pinned, QStringList{c});
}

TEST_F(RoomServiceDevserverTest, ASyncThatTouchesNoRoomRefreshesEveryOpenTimelineAndTheListOnlyForDirectChats)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    const auto openA = rooms().retainRoomTimeline(a);
    const auto openB = rooms().retainRoomTimeline(b);
    stopSync();

    struct Case {
        const char* accountData;
        bool listEmitted;
    };
    for (const Case& row : {Case{"im.veska.unrelated", false}, Case{"m.direct", true}}) {
        Published published(rooms());
        auto emitted = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 1s);
        platform::matrix::SyncChanges sync;
        sync.nextBatch = "s1";
        sync.accountData.emplace_back(row.accountData, Json::object());
        sync.presence.push_back({"@someone:hs", "online", std::nullopt});
        Q_EMIT client().synced(sync);
        EXPECT_EQ(sorted(published.timelines), sorted({a, b})) << row.accountData;
        // The list waits for its throttle; a second passes it either way.
        EXPECT_EQ(awaitTask(std::move(emitted)), row.listEmitted) << row.accountData;
    }
}

TEST_F(RoomServiceDevserverTest, ASyncThatTouchesRoomsRefreshesOnlyTheirOpenTimelinesAndTheList)
{
    const QString a = createRoom("A");
    const QString b = createRoom("B");
    const auto openA = rooms().retainRoomTimeline(a);
    const auto openB = rooms().retainRoomTimeline(b);
    stopSync();
    Published published(rooms());
    auto emitted = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 5s);

    platform::matrix::SyncChanges sync;
    sync.nextBatch = "s2";
    sync.rooms.push_back({b.toStdString(), "join"});
    Q_EMIT client().synced(sync);

    EXPECT_EQ(published.timelines, QStringList{b});
    EXPECT_TRUE(awaitTask(std::move(emitted)));
}

TEST_F(RoomServiceDevserverTest, ConcurrentMemberLoadsShareOneFetchAndALaterOneFetchesAgain)
{
    const QString roomId = createRoom("Members");
    auto gate = std::make_shared<MemberFetchGate>(client().httpClient());
    client().setHttpClient(gate);

    auto first = rooms().getRoomMembers(roomId);
    auto second = rooms().getRoomMembers(roomId);
    const auto firstMembers = awaitTask(std::move(first));
    const auto secondMembers = awaitTask(std::move(second));
    EXPECT_EQ(gate->fetches, 1);
    ASSERT_EQ(firstMembers.size(), 1u);
    EXPECT_EQ(firstMembers.front().userId, *client().userId());
    EXPECT_EQ(secondMembers.size(), firstMembers.size());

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
    EXPECT_EQ(gate->fetches, 2) << "the reset forgot the load in flight";

    gate->releaseNext();
    awaitTask(std::move(beforeReset));
    // The late load must not have removed the current one: a third caller shares it.
    auto sharing = rooms().getRoomMembers(roomId);
    EXPECT_EQ(gate->fetches, 2);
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
    ASSERT_TRUE(std::any_of(last.begin(), last.end(), [&](const RoomInfo& room) { return room.roomId == roomId; }));
    const int generation = rooms().serviceGeneration();
    const QString peer = QStringLiteral("@peer:hs");
    MatrixSocialService::instance().cacheExternalUserProfile(peer, {{QStringLiteral("display_name"), QStringLiteral("Lan")}});
    ASSERT_TRUE(MatrixSocialService::instance().extendedProfile(peer));

    awaitTask(session().logout());
    signIn(testing::uniqueLocalpart("binh"));
    // The new account's list follows its throttle.
    if (!last.empty())
        awaitTask(testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 5s));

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
        room.membership = r % 5 == 0 ? "invite" : "join";
        for (const char* type : stateTypes) {
            // A social partition hides a room from the list: half the rooms have none.
            if (std::string(type) == "app.social.partition" && r % 2 == 0)
                continue;
            platform::matrix::StoredEvent event = hostile.event(r * 100 + room.state.size());
            event.type = type;
            event.stateKey = std::string(type) == "m.room.member" ? event.sender : std::string();
            event.content = hostileContent();
            room.state.push_back(std::move(event));
        }
        for (int i = 0; i < 20; ++i) {
            platform::matrix::StoredEvent event = hostile.event(r * 100 + 50 + i);
            if (!event.content.is_object())
                event.content = hostileContent();
            room.timeline.push_back(std::move(event));
        }
        room.accountData = {{"m.tag", hostileContent()}, {"m.marked_unread", hostileContent()}};
        room.unreadNotifications = platform::matrix::UnreadNotifications{hostile.pick(5), hostile.pick(3)};
        room.summary.heroes = std::vector<std::string>{"", "@u1:x", room.roomId};
        room.summary.joinedMemberCount = hostile.pick(4) - 1;
        sync.rooms.push_back(std::move(room));
    }

    ASSERT_NO_THROW(client().database().applySync(sync));
    auto flushed = testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 5s);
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
    ASSERT_NO_THROW(listed = rooms().getRooms());
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const RoomInfo& room) { return room.roomId.startsWith(QStringLiteral("!fuzz")); }));
}

} // namespace
} // namespace tessaly::core
