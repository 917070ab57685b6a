/*
 * Drives a signed-in MatrixClient with encryption against a running homeserver, alone or together
 * with a second user. Calls through api() change the server at once, but the client's database and
 * crypto machine catch up only as syncs arrive. The tests therefore wait on signals such as synced
 * or roomKeyReceived until the local state they need is there, and only then act on it. Where the
 * outcome must not rest on the client's own view, they ask the server instead.
 */
#include "devserver_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"
#include "platform/matrix/timeline.h"
#include "platform/matrix/verification_sender.h"
#include "test_homeserver.h"
#include "timeline_waits.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;

constexpr const char* kClientPassword = "client-pw-123456";

// One signed-in client with encryption, on a devserver of its own.
class MatrixClientDevserverTest : public ::testing::Test {
protected:
    // Each step needs the one before: a server that is up, an account on it, then the login. A
    // fatal failure here makes GoogleTest skip the test body, so tests may use client_ and its
    // encryption without checking them.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user_, kClientPassword));
        client_ = tessaly::testing::loggedInClient(server_.url(), dir_, user_, kClientPassword, "client test");
        ASSERT_NE(client_->encryption(), nullptr);
    }

    // Another user, signed in on stores of their own with their keys uploaded.
    struct OtherUser {
        std::string userId;
        QTemporaryDir dir;
        // Declared after dir so that it is destroyed first, while the directory with its stores
        // still exists.
        std::unique_ptr<MatrixClient> client;
        ClientEncryption& encryption() { return *client->encryption(); }
    };
    std::unique_ptr<OtherUser> signInOtherUser(const std::string& name)
    {
        auto other = std::make_unique<OtherUser>();
        const std::string localpart = tessaly::testing::uniqueLocalpart(name);
        // A failed registration leaves the id empty, which is reported just below. That check is
        // an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        other->userId =
            tessaly::testing::registerDevserverAccount(server_.url(), localpart, kClientPassword).value_or("");
        EXPECT_FALSE(other->userId.empty());
        other->client = tessaly::testing::loggedInClient(server_.url(), other->dir, localpart, kClientPassword, name);
        // Publishes the new device's keys. Until they are on the server, others cannot encrypt a
        // room key for this device.
        awaitTask(other->encryption().sendOutgoingRequests());
        return other;
    }

    // Syncs until the client stores the room's encryption state; false when the ceiling passes first.
    bool syncsEncryption(const std::string& roomId)
    {
        // The condition reads the database rather than the signal's changes, so it does not matter
        // which sync brought the event.
        return tessaly::testing::waitUntil(client_.get(), &MatrixClient::synced, [&] {
            return client_->database().stateEvent(roomId, "m.room.encryption", "").has_value();
        });
    }

    tessaly::testing::TestHomeserver server_;
    const std::string user_ = tessaly::testing::uniqueLocalpart("client-user");
    QTemporaryDir dir_;
    // Last of the members, so it goes first on destruction, before its store directory and the
    // server.
    std::unique_ptr<MatrixClient> client_;
};

TEST_F(MatrixClientDevserverTest, PresenceSetWhileTheSyncIsStoppedGoesOutWithTheNextSync)
{
    // Stopping the sync first makes sure the presence is set while no request is under way that
    // could carry it.
    awaitTask(client_->abortSync());
    client_->setSyncPresence("unavailable");
    client_->ensureSyncing();
    ASSERT_TRUE(awaitTask(tessaly::testing::nextValue<SyncChanges>(client_.get(), &MatrixClient::synced)));
    // Asked of the server, since the client's own setting would not show that the value was sent.
    const Json presence = awaitTask(client_->api()->presence(*client_->userId()));
    EXPECT_EQ(presence.value("presence", ""), "unavailable");
}

// Another client's join reaches us as a state event: told once, after the
// sync that carried it and with the store holding it; every sync's state
// events are told after it and only they.
TEST_F(MatrixClientDevserverTest, EachStateEventOfASyncIsToldOnceAfterTheSyncWithTheStoreHoldingIt)
{
    const std::unique_ptr<OtherUser> other = signInOtherUser("joiner");
    const std::string roomId = awaitTask(client_->api()->createRoom({{"invite", {other->userId}}}));
    // Per sync: the state events it carries and those told after it.
    std::vector<std::pair<int, int>> told;
    bool toldBeforeItsSync = false;
    std::vector<bool> joinsStoredWhenTold;
    // Opens the entry for this sync. State events can come in a room's state section or in its
    // timeline, and a state key, even an empty one, is what marks them in both.
    QObject::connect(client_.get(), &MatrixClient::synced, client_.get(), [&](const SyncChanges& changes) {
        int carried = 0;
        for (const RoomChanges& room : changes.rooms)
            for (const std::vector<StoredEvent>* events : {&room.state, &room.timeline})
                carried += static_cast<int>(std::count_if(events->begin(), events->end(),
                                                          [](const StoredEvent& e) { return e.stateKey.has_value(); }));
        told.emplace_back(carried, 0);
    });
    QObject::connect(client_.get(), &MatrixClient::roomStateEvent, client_.get(),
                     [&](const std::string& room, const StoredEvent& event) {
                         // No entry yet means that a state event was told before the sync carrying
                         // it; back() on the empty vector would be undefined.
                         if (told.empty()) {
                             toldBeforeItsSync = true;
                             return;
                         }
                         // Signals are credited to the newest sync, which is right as long as
                         // synced is emitted before that sync's state events.
                         ++told.back().second;
                         // The invitation has the same state key as the join, so the membership
                         // has to be compared too.
                         if (room != roomId || event.stateKey != other->userId
                             || event.content.value("membership", "") != "join")
                             return;
                         // Read inside the handler, at the moment of the signal. A look after the
                         // wait would also pass if the store were written later.
                         const auto stored = client_->database().stateEvent(roomId, "m.room.member", other->userId);
                         joinsStoredWhenTold.push_back(stored && stored->eventId == event.eventId);
                     });
    awaitTask(other->client->api()->join(roomId));
    ASSERT_TRUE(tessaly::testing::waitUntil(client_.get(), &MatrixClient::roomStateEvent,
                                            [&] { return !joinsStoredWhenTold.empty(); }));

    EXPECT_FALSE(toldBeforeItsSync);
    // Exactly one entry, so a join told twice fails just like one told before it was stored.
    EXPECT_EQ(joinsStoredWhenTold, std::vector<bool>{true});
    for (const auto& [carried, toldAfter] : told)
        EXPECT_EQ(toldAfter, carried);
}

TEST_F(MatrixClientDevserverTest, LoadedMembersAreTheRoomsCurrentMembersWithoutASync)
{
    const std::unique_ptr<OtherUser> other = signInOtherUser("member");
    // With the sync stopped, the members that appear later can come only from loadRoomMembers.
    awaitTask(client_->abortSync());
    const std::string roomId = awaitTask(client_->api()->createRoom({{"invite", {other->userId}}}));
    awaitTask(other->client->api()->join(roomId));
    // Shows that the store starts without members for this room; otherwise the check after the
    // load would prove little.
    ASSERT_TRUE(Room(client_->database(), roomId).members().empty());

    awaitTask(client_->loadRoomMembers(roomId));
    // A set, so the comparison does not depend on the order in which members are returned.
    std::set<std::pair<std::string, std::string>> members;
    for (const RoomMember& member : Room(client_->database(), roomId).members())
        members.emplace(member.userId, member.membership);
    EXPECT_EQ(members, (std::set<std::pair<std::string, std::string>>{{*client_->userId(), "join"},
                                                                       {other->userId, "join"}}));
    // Keeps the server part of the real id: "!abc:host" gives "!unknown:host", a well-formed id
    // for a room that does not exist.
    const std::string unknownRoom = "!unknown" + roomId.substr(roomId.find(':'));
    EXPECT_THROW(awaitTask(client_->loadRoomMembers(unknownRoom)), MatrixError);
}

// A room encrypted with an algorithm we do not speak gets nothing in the clear:
// the message's echo fails, an in-room verification request is refused, and
// the server holds neither.
TEST_F(MatrixClientDevserverTest, NothingGoesInTheClearToARoomEncryptedWithAnUnknownAlgorithm)
{
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "org.example.unknown"}}}};
    const std::string roomId =
        awaitTask(client_->api()->createRoom({{"name", "Lạ"}, {"initial_state", {encryption}}}));
    // The client has to know that the room is encrypted before it sends; without this wait the
    // test would not reach the case it is about.
    ASSERT_TRUE(syncsEncryption(roomId));

    Timeline timeline(*client_->api(), client_->database(), roomId);
    client_->configureTimeline(timeline);
    const std::string txn = timeline.send("m.room.message", {{"msgtype", "m.text"}, {"body", "bí mật"}});
    // send() returns a transaction id at once and the message first exists as a local echo, so the
    // failure has to be awaited on that id.
    ASSERT_TRUE(awaitTask(tessaly::testing::reachStatus(&timeline, txn, TimelineItem::Status::Failed)));
    EXPECT_NE(timeline.items().back().error.find("org.example.unknown"), std::string::npos);
    // Verification requests do not pass through the timeline, so this second way into a room needs
    // its own check.
    ApiVerificationSender sender(client_->api(), client_->encryption());
    EXPECT_THROW(awaitTask(sender.sendToRoom(roomId, "m.key.verification.request",
                                              {{"msgtype", "m.key.verification.request"}, {"body", "bí mật"}})),
                 UnsupportedRoomEncryption);

    // Reads the room from the server, up to 100 events back from the newest, because the local
    // echo says nothing about what was sent.
    const Json history = awaitTask(client_->api()->messages(roomId, std::nullopt, Direction::Backward, 100));
    // Guards against an empty pass: a history without events would not contain the text either.
    // Finding the encryption event shows that the right room was read.
    bool sawEncryption = false;
    for (const Json& event : history.at("chunk")) {
        sawEncryption = sawEncryption || event.value("type", "") == "m.room.encryption";
        // Searches the whole event, not just its body. dump() leaves non-ASCII text unescaped by
        // default, so the accented words can be matched as they are.
        EXPECT_EQ(event.dump().find("bí mật"), std::string::npos) << event.dump();
    }
    EXPECT_TRUE(sawEncryption) << "the history read is not the room's";
}

// Invited members read the history from their invitation on unless it is for
// joined members only, so only then do their devices get the room key.
TEST_F(MatrixClientDevserverTest, OurEncryptedMessageComesBackFromAVerifiedDevice)
{
    const Json encryption{
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const std::string roomId = awaitTask(client_->api()->createRoom({{"initial_state", Json::array({encryption})}}));
    ASSERT_TRUE(syncsEncryption(roomId));

    Timeline timeline(*client_->api(), client_->database(), roomId);
    client_->configureTimeline(timeline);
    // Hands each sync to the timeline. The message returns from the server that way, and the echo
    // could not become Synced without it.
    QObject::connect(client_.get(), &MatrixClient::synced, &timeline, &Timeline::applySync);
    const std::string txn = timeline.send("m.room.message", {{"msgtype", "m.text"}, {"body", "của tôi"}});
    ASSERT_TRUE(awaitTask(tessaly::testing::reachStatus(&timeline, txn, TimelineItem::Status::Synced)));
    const TimelineItem& item = timeline.items().back();
    ASSERT_TRUE(item.decrypted.has_value());
    EXPECT_EQ(item.decrypted->content.value("body", std::string()), "của tôi");
    // The sender is this very device, so its own message must come back with the highest trust,
    // not as one from an unknown device.
    EXPECT_EQ(item.decrypted->senderTrust, crypto::SenderTrust::verified);
}

TEST_F(MatrixClientDevserverTest, InvitedMembersGetTheRoomKeyUnlessTheHistoryIsForJoinedMembersOnly)
{
    const std::unique_ptr<OtherUser> invited = signInOtherUser("invitee");
    ClientEncryption& inviteeEncryption = invited->encryption();
    // Filled from the signal and never cleared, so a key that arrives at some point during the
    // test stays on record.
    std::set<std::string> keyedRooms;
    QObject::connect(&inviteeEncryption, &ClientEncryption::roomKeyReceived, &inviteeEncryption,
                     [&keyedRooms](const std::string& roomId, const std::string&) { keyedRooms.insert(roomId); });

    // The room's id and the session of a message sent to it.
    const auto sendToInvitee = [&](const std::string& visibility) {
        const Json initialState{
            {{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}},
            {{"type", "m.room.history_visibility"}, {"state_key", ""}, {"content", {{"history_visibility", visibility}}}}};
        const std::string roomId = awaitTask(
            client_->api()->createRoom({{"invite", {invited->userId}}, {"initial_state", initialState}}));
        EXPECT_TRUE(syncsEncryption(roomId));
        // Checked before encrypting, because the visibility decides who gets the key and has to be
        // in the store by then.
        EXPECT_EQ(Room(client_->database(), roomId).historyVisibility(), visibility);
        // Encrypting is enough to share the room key, so the result is not posted to the room. Its
        // session_id tells which key to look for on the other side.
        const Json sent = awaitTask(
            client_->encryption()->encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", visibility}}));
        return std::make_pair(roomId, sent.at("session_id").get<std::string>());
    };
    // To-device messages arrive in order: once the second room's key is there, the first one's would be too.
    const auto [joinedRoom, joinedSession] = sendToInvitee("joined");
    const auto [sharedRoom, sharedSession] = sendToInvitee("shared");
    ASSERT_TRUE(tessaly::testing::waitUntil(&inviteeEncryption, &ClientEncryption::roomKeyReceived,
                                            [&] { return keyedRooms.count(sharedRoom) > 0; }));

    // An index is known only for a session whose key the device holds, so has_value() stands for
    // "got the key". The shared room has to have one and the joined room none, although the same
    // user was invited to both.
    EXPECT_TRUE(inviteeEncryption.machine().firstKnownIndex(sharedRoom, sharedSession).has_value());
    EXPECT_FALSE(inviteeEncryption.machine().firstKnownIndex(joinedRoom, joinedSession).has_value());
    EXPECT_FALSE(keyedRooms.count(joinedRoom));
}

// Waits for the room key of the content to reach the device, then decrypts the content there.
crypto::DecryptedRoomEvent decryptOnArrival(ClientEncryption& reader, const std::string& roomId,
                                            const std::string& sender, const Json& content)
{
    const std::string sessionId = content.at("session_id").get<std::string>();
    // Asks the machine for this one session, so a key for another room does not end the wait. If
    // the key never comes, the wait runs out and the decryption below is tried without it.
    tessaly::testing::waitUntil(&reader, &ClientEncryption::roomKeyReceived,
                                [&] { return reader.machine().firstKnownIndex(roomId, sessionId).has_value(); });
    // The content was never posted, so there is no event id from a server; one is made up from the
    // session id.
    return reader.machine().decryptRoomEvent(roomId, "$" + sessionId, sender, 0, content);
}

// Signing in again on the same stores, as after an expired token, makes a new
// device: it publishes keys of its own, and messages reach it and come from it.
TEST_F(MatrixClientDevserverTest, ASecondSignInOnTheSameStoresIsANewDeviceWithKeysOfItsOwn)
{
    // Puts the first device's keys on the server, so the second sign-in happens with an older
    // device already listed.
    awaitTask(client_->encryption()->sendOutgoingRequests());
    // Device id and key are copied out now, because the client they come from is replaced below.
    const std::string firstDevice = client_->deviceId().value_or("");
    const std::string firstCurve = client_->encryption()->machine().curve25519Key();
    // The new client is created before the assignment lets go of the old one, and both use dir_.
    // Disposing of the old one first keeps the two from working on the same stores.
    awaitTask(client_->dispose());
    client_ = tessaly::testing::loggedInClient(server_.url(), dir_, user_, kClientPassword, "client test");
    ClientEncryption& encryption = *client_->encryption();
    awaitTask(encryption.sendOutgoingRequests());
    const std::string userId = client_->userId().value_or("");
    const std::string deviceId = client_->deviceId().value_or("");
    ASSERT_NE(deviceId, firstDevice);
    EXPECT_NE(encryption.machine().curve25519Key(), firstCurve);

    // In a key query an empty list of devices asks for the user's full set.
    const Json query{{"device_keys", {{userId, Json::array()}}}};
    // Not const, because operator[] then yields null for a missing user or device, whereas on a
    // const value a missing key is undefined behaviour.
    Json listed = awaitTask(client_->api()->queryKeys(query));
    const std::optional<crypto::StoredDevice> device =
        crypto::checkedDevice(userId, deviceId, listed["device_keys"][userId][deviceId]);
    ASSERT_TRUE(device) << "the server lists no valid keys for the new device";
    // Compares what the server lists with what the machine uses. If they differed, others would
    // encrypt for keys this device does not have.
    EXPECT_EQ(crypto::ed25519Of(*device), encryption.machine().ed25519Key());
    EXPECT_EQ(crypto::curve25519Of(*device), encryption.machine().curve25519Key());

    const std::unique_ptr<OtherUser> peer = signInOtherUser("peer");
    MatrixClient* peerClient = peer->client.get();
    ClientEncryption& peerEncryption = peer->encryption();
    const Json initialState{
        {{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}};
    const std::string roomId =
        awaitTask(client_->api()->createRoom({{"invite", {peer->userId}}, {"initial_state", initialState}}));
    awaitTask(peerClient->api()->join(roomId));
    // Both have synced the peer's join, so each knows the other as a member.
    const auto seesJoin = [&](MatrixClient& member) {
        const std::optional<StoredEvent> event = member.database().stateEvent(roomId, "m.room.member", peer->userId);
        return event && event->content.value("membership", "") == "join";
    };
    // The results of the waits are not used; the assertion below checks both sides again and fails
    // if either has not seen the join.
    for (MatrixClient* member : {client_.get(), peerClient})
        tessaly::testing::waitUntil(member, &MatrixClient::synced, [&] { return seesJoin(*member); });
    ASSERT_TRUE(seesJoin(*client_) && seesJoin(*peerClient));

    // First direction: the peer has to find the new device and share its room key with it, or the
    // decryption finds no session.
    const Json fromPeer =
        awaitTask(peerEncryption.encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "tới bạn"}}));
    EXPECT_EQ(decryptOnArrival(encryption, roomId, peer->userId, fromPeer).content.value("body", ""), "tới bạn");
    const Json fromUs =
        awaitTask(encryption.encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "từ thiết bị mới"}}));
    const crypto::DecryptedRoomEvent read = decryptOnArrival(peerEncryption, roomId, userId, fromUs);
    EXPECT_EQ(read.content.value("body", ""), "từ thiết bị mới");
    // The text alone would not tell which device sent it. The sender key ties the message to the
    // new device and not to the first one.
    EXPECT_EQ(read.senderCurve25519, encryption.machine().curve25519Key());
}

} // namespace
} // namespace tessaly::platform::matrix
