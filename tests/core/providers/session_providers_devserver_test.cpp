/*
 * Runs the session's providers against a real test homeserver: room list, unread total, sliding
 * room list, timelines, message search, calls and the office portal. The fixture registers a fresh
 * account through the shared MatrixService, and a test may add a peer account that calls the
 * server directly, so what the peer sends reaches the providers through sync. Since sync arrives
 * in its own time, the tests wait for a condition or for the next emission and then check again.
 * Several tests log out to see what the providers do when the session generation changes. Without
 * a usable server the tests are skipped.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/call_providers.h"
#include "core/providers/office_providers.h"
#include "core/providers/session_providers.h"
#include "core/voip/call_errors.h"
#include "core/voip/webrtc_service.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/rooms/room_list_ids.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/core/run_until.h"
#include "tests/support/environment_scope.h"
#include "tests/support/fake_webrtc_engine.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using Json = nlohmann::ordered_json;

using testing::eventually;

bool listsRoom(const std::vector<RoomInfo>& rooms, const std::string& roomId)
{
    return std::any_of(rooms.begin(), rooms.end(),
                       [&](const RoomInfo& room) { return room.roomId == QString::fromStdString(roomId); });
}

// A signed-in session on the test homeserver, with its own data folder and credential store.
class SessionProvidersDevserverTest : public ::testing::Test {
protected:
    // The flags reach the server as it is constructed, which lets a derived fixture run the same
    // tests against a differently configured one.
    explicit SessionProvidersDevserverTest(const QStringList& devserverFlags = {}) : server_(devserverFlags) {}

    void SetUp() override
    {
        // A server that can't be used here skips the test, while one that should have started but
        // has no address fails it with the server's error.
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // The data folder and the credential store must both be replaced before initialize(), or
        // the session would start on those of the account running the tests.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(storage_));
        auto& session = MatrixService::instance();
        awaitTask(session.initialize());
        // A unique name, since registering one that the server already knows would be refused.
        const QString name = QString::fromStdString(testing::uniqueLocalpart("an"));
        const QString password = QStringLiteral("pw-an-123");
        awaitTask(session.registerAccount(server_.url().toString(), name, password));
        ASSERT_TRUE(session.isLoggedIn());
    }

    // Requests made through this act as the signed-in user, past the services under test.
    static std::shared_ptr<platform::matrix::MatrixApi> own() { return MatrixService::instance().client().api(); }

    static std::string createRoom(const std::string& name, bool isPublic = false)
    {
        Json body{{"name", name}};
        // The public preset lets a peer join without an invitation.
        if (isPublic)
            body["preset"] = "public_chat";
        return awaitTask(own()->createRoom(body));
    }

    static void say(platform::matrix::MatrixApi& api, const std::string& roomId, const std::string& text)
    {
        // Gives t1, t2, t3 and so on, shared by all senders. A homeserver takes a repeated
        // transaction id from the same device for a retry and would not store a second message.
        static int sent = 0;
        const std::string type = "m.room.message";
        const std::string transaction = "t" + std::to_string(++sent);
        const Json content{{"msgtype", "m.text"}, {"body", text}};
        awaitTask(api.sendMessageEvent(roomId, type, transaction, content));
    }

    // A second account that talks to the server directly.
    platform::matrix::MatrixApi peer(const std::string& name)
    {
        platform::matrix::MatrixApi api(http_, server_.url());
        const Json body{{"username", testing::uniqueLocalpart(name)}, {"password", "pw-" + name + "-123"}};
        // Registration takes two requests. The first has no auth part and is answered with a
        // challenge carrying a session id; the second repeats the same body, and so the same
        // unique name, with that id and the dummy stage, and brings the access token.
        const auto first = awaitTask(api.registerAccount(body));
        Json withAuth = body;
        withAuth["auth"] = {{"type", "m.login.dummy"}, {"session", first.auth->session.value_or("")}};
        api.setAccessToken(awaitTask(api.registerAccount(withAuth)).session->accessToken);
        return api;
    }

    void expectSlidingListOfTheSyncedRooms(bool serverHasSlidingSync);

    // Members are destroyed from the last to the first, so the provider container goes while the
    // storage, the preferences and the server are still there.
    testing::TestHomeserver server_;
    QTemporaryDir data_;
    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage storage_;
    platform::http::HttpClient http_;
    platform::ProviderContainer providers_;
};

TEST_F(SessionProvidersDevserverTest, RoomsAndTheUnreadTotalOfTheSessionReachTheProviders)
{
    auto& rooms = providers_.read(roomListProvider);
    auto& unread = providers_.read(totalUnreadCountProvider);
    const std::string userId = MatrixService::instance().userId()->toStdString();

    // Public, because the peer joins it below; the other room stays the user's own.
    const std::string busy = createRoom("Kế hoạch", true);
    const std::string quiet = createRoom("Ghi chú");
    ASSERT_TRUE(eventually(rooms, [&](const auto& list) { return listsRoom(list, busy) && listsRoom(list, quiet); }));
    // Zero at first, so the later total comes from the peer's messages and the marker alone.
    EXPECT_EQ(unread.value(), 0);

    auto binh = peer("binh");
    awaitTask(binh.join(busy));
    for (int i = 0; i < 3; ++i)
        say(binh, busy, "tin " + std::to_string(i));
    const std::string marker = "m.marked_unread";
    const Json marked{{"unread", true}};
    // With a room given, the marker is stored as that room's account data and not as the
    // account's.
    const std::optional<std::string> markedRoom = quiet;
    awaitTask(own()->setAccountData(userId, marker, marked, markedRoom));
    // Three unread messages in the busy room, plus one for the quiet room, which has no unread
    // message but is marked unread: 3 + 1 = 4.
    ASSERT_TRUE(eventually(unread, [](int total) { return total == 4; })) << unread.value();
    // The counts and the previews are published on their own schedules.
    ASSERT_TRUE(eventually(rooms, [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& room) {
            return room.roomId == QString::fromStdString(busy) && room.lastMessage == QStringLiteral("tin 2");
        });
    }));

    // A container that has not seen the stream's first list yet answers from the room service.
    platform::ProviderContainer fresh;
    EXPECT_TRUE(fresh.read(roomListStreamProvider).value().isLoading());
    EXPECT_EQ(fresh.read(totalUnreadCountProvider).value(), 4);
    const auto& listed = fresh.read(roomListProvider).value();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.front().name, QStringLiteral("Kế hoạch")) << "the newer activity comes first";
    EXPECT_EQ(listed.front().lastMessage, QStringLiteral("tin 2"));
    // The quiet room is last and counts as unread through its marker alone.
    EXPECT_EQ(listed.back().isUnread, true);
}

// Three rooms, the newest activity last; once the client synced them the
// sliding room list shows the client's rooms in the client's order.
void SessionProvidersDevserverTest::expectSlidingListOfTheSyncedRooms(bool serverHasSlidingSync)
{
    // The own social rooms that the first sync's wall upkeep makes exist, recorded, before the chats.
    awaitTask(MatrixSocialService::instance()._autoSyncMyPublicWallIfNeeded({}));
    // Prepending puts the newest first: after the loop the list is Ba, Hai, Một, the order
    // expected from the room list.
    QStringList created;
    for (const char* name : {"Một", "Hai", "Ba"}) {
        const std::string roomId = createRoom(name);
        say(*own(), roomId, std::string("tin ") + name);
        created.prepend(QString::fromStdString(roomId));
    }
    auto& rooms = providers_.read(roomListProvider);
    // The synced list must be complete before the sliding list is read, as the checks below
    // compare the two.
    ASSERT_TRUE(eventually(rooms, [&](const auto& list) { return idsOf(list) == created; })) << idsOf(rooms.value()).join(' ').toStdString();

    auto& list = providers_.read(slidingRoomListProvider);
    auto& controller = *providers_.read(slidingRoomListControllerProvider).value();
    // Settled means failed, or loaded with at least one item. An empty state that isn't loading
    // doesn't count, so the loop keeps waiting for a first answer.
    const auto settled = [&] {
        const SlidingRoomListState& state = controller.state();
        return state.hasError || (!state.isLoading && !state.items.empty());
    };
    while (!settled())
        ASSERT_TRUE(awaitTask(testing::nextEmission(&controller, &SlidingRoomListController::changed)));
    EXPECT_EQ(idsOf(list.value()), created) << "the merged list, placeholders marked *";
    // Holds in both variants: with or without sliding sync on the server, the displayed items are
    // those made from the client's own rooms.
    EXPECT_EQ(list.value(), sdkRoomListItems(rooms.value()));
    // A server without the endpoint must leave the controller in error, while the list above is
    // still filled.
    EXPECT_EQ(controller.state().hasError, !serverHasSlidingSync);
    if (serverHasSlidingSync) {
        // The user's own social rooms, made after the first sync, are the server's rooms too.
        // Their own writes (the profile card, the wall's upkeep) may be newer than any chat.
        QStringList served;
        QStringList servedNames;
        // Social rooms are counted apart, so the order and names of the three chats can be
        // compared exactly while the total still has to match.
        int social = 0;
        for (const SlidingRoomPlaceholder& placeholder : controller.state().items) {
            if (MatrixSocialService::isSocialRoomId(placeholder.roomId)) {
                ++social;
            } else {
                served << placeholder.roomId;
                servedNames << placeholder.displayName;
            }
        }
        EXPECT_EQ(served, created) << "the server lists the rooms by their activity too";
        EXPECT_EQ(controller.state().totalCount, 3 + social);
        EXPECT_EQ(servedNames, (QStringList{"Ba", "Hai", "Một"}));
        // Everything the server counted has been fetched, so there is no further window to ask
        // for.
        EXPECT_FALSE(controller.hasMore());
    }
}

TEST_F(SessionProvidersDevserverTest, WithSlidingSyncTheRoomListShowsTheSyncedRoomsInTheClientsOrder)
{
    // An external server may lack the endpoint, and the expectations for this variant would then
    // not apply.
    if (server_.external())
        GTEST_SKIP() << "needs the devserver's sliding sync";
    expectSlidingListOfTheSyncedRooms(true);
}

// The same session on a server that answers the sliding-sync endpoint with 404.
class NoSlidingSyncDevserverTest : public SessionProvidersDevserverTest {
protected:
    NoSlidingSyncDevserverTest() : SessionProvidersDevserverTest({QStringLiteral("--no-sliding-sync")}) {}
};

TEST_F(NoSlidingSyncDevserverTest, WithoutSlidingSyncOnTheServerTheRoomListShowsTheClientsRooms)
{
    expectSlidingListOfTheSyncedRooms(false);
}

// Matches the whole body, so "tin 1" is not found in "tin 10".
bool showsBody(const TimelineState& state, const std::string& body)
{
    return std::any_of(state.messages.begin(), state.messages.end(),
                       [&](const TimelineMessage& message) { return message.body == QString::fromStdString(body); });
}

TEST_F(SessionProvidersDevserverTest, ATimelineNotifierShowsTheStoredEventsAndFollowsSync)
{
    const std::string roomId = createRoom("Nhật ký", true);
    auto self = own();
    say(*self, roomId, "một");
    auto& rooms = providers_.read(roomListProvider);
    // Waits until the client itself has the message. The notifier made afterwards can then be
    // expected to show it at once, with no wait.
    ASSERT_TRUE(eventually(rooms, [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const RoomInfo& room) { return room.lastMessage == "một"; });
    }));

    const QString room = QString::fromStdString(roomId);
    // Keeps a listener on the provider for as long as the notifier is used here.
    auto keep = providers_.listen(timelineNotifierProvider(room), [](auto&) {});
    const auto notifier = providers_.read(timelineNotifierProvider(room)).value();
    EXPECT_TRUE(showsBody(notifier->state(), "một"));

    auto binh = peer("binh");
    awaitTask(binh.join(roomId));
    say(binh, roomId, "hai");
    // An emission may announce some other change, so the body is looked for again after each one.
    while (!showsBody(notifier->state(), "hai"))
        ASSERT_TRUE(awaitTask(testing::nextEmission(notifier.get(), &platform::Observable::changed)));
}

TEST_F(SessionProvidersDevserverTest, ATimelineNotifierSubscribesAgainEveryTimeTheStreamEnds)
{
    const std::string roomId = createRoom("Nhật ký", true);
    auto binh = peer("binh");
    awaitTask(binh.join(roomId));
    say(binh, roomId, "đầu");
    const QString room = QString::fromStdString(roomId);
    auto& rooms = MatrixRoomService::instance(MatrixService::instance());
    std::vector<int> retriesAsked;
    // The third argument supplies the delay before a new subscription. Here it notes the retry
    // count it was given and answers one millisecond, which spares the test the real delays of a
    // second and more.
    TimelineNotifier notifier(room, rooms, [&](int retries) {
        retriesAsked.push_back(retries);
        return std::chrono::milliseconds(1);
    });
    // Returns false when a wait ends without an emission, so the caller can add which round
    // failed.
    const auto shows = [&](const std::string& body) {
        while (!showsBody(notifier.state(), body)) {
            if (!awaitTask(testing::nextEmission(&notifier, &platform::Observable::changed)))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(shows("đầu"));

    // More ends than a bounded number of retries would survive; every new
    // subscription delivers, so each wait starts again from the first delay.
    for (int end = 1; end <= 5; ++end) {
        // Ends the stream from the service's side. The inner loop then waits until the room has an
        // open timeline again, which is the notifier's doing, as nothing else here subscribes.
        rooms.disposeTimeline(room);
        while (!rooms.openTimeline(room))
            ASSERT_TRUE(awaitTask(testing::nextEmission(&notifier, &platform::Observable::changed)))
                << "no new subscription after end " << end;
        // Sent once subscribed again, so only the stream can bring it.
        const std::string body = "sau lần " + std::to_string(end);
        say(binh, roomId, body);
        ASSERT_TRUE(shows(body)) << "after end " << end;
    }
    // Five ends, each asked about with a count of 0. A count that was not reset by a delivery
    // would give 0, 1, 2, 3, 4 instead.
    EXPECT_EQ(retriesAsked, std::vector<int>(5, 0));
    EXPECT_FALSE(notifier.state().isLoading);
    EXPECT_EQ(notifier.state().error, std::nullopt);
}

TEST_F(SessionProvidersDevserverTest, ATimelineNotifierPagesOlderHistoryOneRequestAtATimeUntilTheStart)
{
    // Written before this client joins: its sync brings only the newest part.
    auto binh = peer("binh");
    const std::string roomId = awaitTask(binh.createRoom(Json{{"name", "Lưu trữ"}, {"preset", "public_chat"}}));
    // Seventy messages, tin 0 to tin 69: more than the first sync brings, so older pages are left
    // to fetch.
    for (int i = 0; i < 70; ++i)
        say(binh, roomId, "tin " + std::to_string(i));
    awaitTask(own()->join(roomId));
    auto& rooms = providers_.read(roomListProvider);
    ASSERT_TRUE(eventually(rooms, [&](const auto& list) { return listsRoom(list, roomId); }));
    const QString room = QString::fromStdString(roomId);
    auto& service = MatrixRoomService::instance(MatrixService::instance());
    TimelineNotifier notifier(room, service);
    // Both conditions matter: loading must be over, and the newest message must be there.
    while (notifier.state().isLoading || !showsBody(notifier.state(), "tin 69"))
        ASSERT_TRUE(awaitTask(testing::nextEmission(&notifier, &platform::Observable::changed)));
    // If the oldest message were already shown, the paging below would prove nothing.
    ASSERT_FALSE(showsBody(notifier.state(), "tin 0")) << "the first screen holds only the newest messages";

    TimelineNotifier second(room, service);
    EXPECT_FALSE(second.state().isLoading) << "a room with cached messages shows them at once";
    EXPECT_FALSE(second.state().messages.empty());

    // The room's own first history load may still be fetching a page; one
    // asked for meanwhile is refused, so wait for a run that starts.
    const auto waitForChange = [&] { ASSERT_TRUE(awaitTask(testing::nextEmission(&notifier, &platform::Observable::changed))); };
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 10) << "no page of older history could start";
        auto paging = notifier.loadOlderMessages();
        // The call has already run up to its first wait, so isLoading tells whether a page was
        // started. If not, the request was refused: its result is false, and the loop tries again
        // after the next change.
        if (!notifier.state().isLoading) {
            EXPECT_FALSE(awaitTask(std::move(paging)));
            waitForChange();
            continue;
        }
        // Asked while the first request is still pending, so it must be refused, and the first
        // must still finish with true.
        EXPECT_FALSE(awaitTask(notifier.loadOlderMessages())) << "no second page while one loads";
        EXPECT_TRUE(awaitTask(std::move(paging)));
        break;
    }
    // Starts at 1 because one page has been loaded above. A refused request is not an error here:
    // the loop waits for a change and asks again while hasMore holds.
    for (int pages = 1; notifier.state().hasMore; ++pages) {
        ASSERT_LT(pages, 10);
        if (!awaitTask(notifier.loadOlderMessages()))
            waitForChange();
    }
    EXPECT_FALSE(notifier.state().hasMore);
    EXPECT_FALSE(notifier.state().isLoading);
    EXPECT_TRUE(showsBody(notifier.state(), "tin 0"));
    EXPECT_FALSE(awaitTask(notifier.loadOlderMessages())) << "nothing is asked past the start";
}

TEST(TimelineResubscribeDelayTest, DoublesFromOneSecondUpToThirtySeconds)
{
    using std::chrono::milliseconds;
    const std::vector<milliseconds> expected{milliseconds(1000),  milliseconds(2000),  milliseconds(4000),
                                             milliseconds(8000),  milliseconds(16000), milliseconds(30000),
                                             milliseconds(30000), milliseconds(30000)};
    std::vector<milliseconds> delays;
    // The delay is 1000 ms doubled per retry: 4 retries give 16000, and 5 would give 32000 but are
    // held at 30000. The count of 1000 checks that a huge number stays at that limit instead of
    // overflowing.
    for (int retries : {0, 1, 2, 3, 4, 5, 6, 1000})
        delays.push_back(timelineResubscribeDelay(retries));
    EXPECT_EQ(delays, expected);
}

TEST_F(SessionProvidersDevserverTest, MessageSearchHasOneServicePerSessionGenerationAndTheLastOneIsDisposed)
{
    MatrixService& session = MatrixService::instance();
    auto& generation = providers_.read(matrixSessionGenerationProvider);
    auto& search = providers_.read(messageSearchServiceProvider);
    // Keeps the provider listened to, so it follows the change of generation at the logout.
    auto keep = providers_.listen(messageSearchServiceProvider, [](auto&) {});
    const std::shared_ptr<MessageSearchService> first = search.value();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(generation.value(), session.sessionGeneration());
    // Armed first: the sync that brings the room may arrive while the creation is awaited.
    auto synced = testing::nextEmission(&session.client(), &platform::matrix::MatrixClient::synced);
    createRoom("Tìm");
    ASSERT_TRUE(awaitTask(std::move(synced)));
    EXPECT_EQ(search.value(), first) << "sync keeps the generation and the service";
    // Holding a pointer of its own keeps the service object alive after its container is gone, so
    // the test can still ask whether it was disposed.
    std::shared_ptr<MessageSearchService> ofGoneContainer;
    {
        platform::ProviderContainer other;
        ofGoneContainer = other.read(messageSearchServiceProvider).value();
        ASSERT_NE(ofGoneContainer, nullptr);
        EXPECT_FALSE(ofGoneContainer->isDisposed());
    }
    EXPECT_TRUE(ofGoneContainer->isDisposed()) << "the provider disposes the service it made";
    // The two containers have separate services, so the end of one must not dispose the other's.
    EXPECT_FALSE(first->isDisposed());

    awaitTask(session.logout());
    // The first service is still held here, so a new one can't reuse its address and the
    // comparison is reliable.
    ASSERT_TRUE(eventually(search, [&](const auto& service) { return service != first; }));
    EXPECT_EQ(generation.value(), session.sessionGeneration());
    EXPECT_TRUE(first->isDisposed());
}

TEST_F(SessionProvidersDevserverTest, EachSessionGenerationHasItsCallManagerWhoseStateTheProvidersFollow)
{
    testing::FakeWebRtcEngine engine;
    // Calls go to a fake engine, so no real media is needed.
    WebRTCService::instance().setEngine(&engine);
    auto& managers = providers_.read(callManagerProvider);
    auto& state = providers_.read(callStateProvider);
    auto& inCall = providers_.read(isInCallProvider);
    auto keep = providers_.listen(isInCallProvider, [](auto&) {});
    const std::shared_ptr<CallManager> first = managers.value();
    ASSERT_TRUE(first->signalling()) << "a signed-in session signals its calls";

    awaitTask(MatrixService::instance().logout());
    // Logging out may pass through more than one generation; the last has no client.
    ASSERT_TRUE(eventually(managers, [](const auto& manager) { return !manager->signalling(); }));
    EXPECT_TRUE(first->isDisposed());
    const std::shared_ptr<CallManager> lonely = managers.value();
    // The room and peer need not exist: without a client the manager can't signal, and the call
    // fails with CallError.
    EXPECT_THROW(awaitTask(lonely->startVoiceCall(QStringLiteral("!room:hs"), QStringLiteral("@peer:hs"))), CallError);
    // The failed call passes through ended before it returns to idle, and isInCall stays true
    // until idle is reached.
    EXPECT_EQ(state.value(), VeskaCallState::ended);
    EXPECT_TRUE(inCall.value()) << "a call that is ending still counts";
    ASSERT_TRUE(eventually(state, [](VeskaCallState value) { return value == VeskaCallState::idle; }));
    EXPECT_FALSE(inCall.value());
    awaitTask(WebRTCService::instance().hangUp());
    // The service outlives this test but the engine is a local, so the pointer is cleared before
    // the engine goes.
    WebRTCService::instance().setEngine(nullptr);
}

} // namespace
} // namespace tessaly::core

namespace tessaly::core {
namespace {

// The office portal is offered to an account of the organisation's domain and
// goes with it: at a sign-out, and at a sign-in to another homeserver.
TEST_F(SessionProvidersDevserverTest, TheOfficeIsOfferedOnTheOrganisationsHomeserverOnly)
{
    const QString host = server_.url().host();
    // Set before the office providers are read, so their first value already sees the domain and
    // the portal address.
    const testing::EnvironmentScope domain("TESSALY_ORGANISATION_DOMAIN", host.toUtf8());
    const testing::EnvironmentScope portal("TESSALY_OFFICE_PORTAL_URL", "https://desk.orvex.example");
    auto& offered = providers_.read(officeAvailableProvider);
    auto& identity = providers_.read(officeAccountIdentityProvider);
    auto& session = MatrixService::instance();
    EXPECT_TRUE(offered.value());
    EXPECT_EQ(identity.value().host, host);
    // The user id comes from the client itself, so the identity is compared with the session's own
    // account.
    EXPECT_EQ(identity.value().userId, QString::fromStdString(*session.client().userId()));

    awaitTask(session.logout());
    EXPECT_TRUE(testing::runUntil([&] { return !offered.value(); })) << "gone at the sign-out";

    // The same server by another name is another homeserver to the organisation.
    QUrl other = server_.url();
    other.setHost(host == QStringLiteral("127.0.0.1") ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1"));
    awaitTask(session.registerAccount(other.toString(), QString::fromStdString(testing::uniqueLocalpart("binh")),
                                      QStringLiteral("pw-binh-123")));
    ASSERT_TRUE(session.isLoggedIn());
    // The portal was already withdrawn at the sign-out, so a check made at once could pass without
    // the new account being considered. Waiting for the new host first makes the last check about
    // this sign-in.
    EXPECT_TRUE(testing::runUntil([&] { return identity.value().host == other.host(); }));
    EXPECT_FALSE(offered.value());
}

} // namespace
} // namespace tessaly::core
