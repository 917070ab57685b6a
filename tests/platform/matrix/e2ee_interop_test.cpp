/*
 * Runs our Matrix client against an independent client program on one test homeserver and checks
 * that either side can read what the other encrypts. The fixture registers one account per side,
 * and a helper builds a shared encrypted room from our side or from the peer's. Our messages go
 * out through a Timeline and are checked by asking the peer to expect them; the peer's are sent by
 * command and looked up, decrypted, in our timeline. Key exchange is asynchronous, so the tests
 * wait until a device or room is known before the message that depends on it is sent.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"
#include "devserver_client.h"
#include "e2ee_peer_process.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/process_runner.h"
#include "timeline_waits.h"

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using tessaly::testing::awaitTask;
using tessaly::testing::E2eePeer;
using tessaly::testing::PeerProgram;
using tessaly::testing::ok;

constexpr const char* kPeerPassword = "peer-pw-123456";
constexpr const char* kE2eeOurPassword = "tessa-pw-123456";
// Passed as initial state, so the room is encrypted from its creation and no message can go out
// before encryption is on.
const Json kE2eeEncryption = {{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};

// One device of ours: its own store, crypto database and sync loop.
class OurDevice {
public:
    explicit OurDevice(const QUrl& server)
        : client_(tessaly::testing::devserverClient(server, dir_))
    {
    }

    MatrixClient& client() { return *client_; }

    void login(const std::string& user)
    {
        awaitTask(client_->loginWithPassword(user, kE2eeOurPassword, "our device"));
    }

    // Built on first use for the room of that call and then kept, whatever roomId a later call
    // passes. A test therefore uses one room per device.
    Timeline& timeline(const std::string& roomId)
    {
        if (!timeline_) {
            timeline_ = std::make_unique<Timeline>(*client_->api(), client_->database(), roomId);
            // Qt delivers a signal to the connections that exist when it is emitted, so applySync
            // sees the syncs from here on and none of the earlier ones.
            QObject::connect(client_.get(), &MatrixClient::synced, timeline_.get(), &Timeline::applySync);
            client_->configureTimeline(*timeline_);
            timeline_->load(100);
        }
        return *timeline_;
    }

    // Awaits syncs until done() holds; false when the budget runs out first.
    // Key answers arrive between syncs, so the check also runs every half second.
    bool syncUntil(const std::function<bool()>& done)
    {
        return tessaly::testing::waitUntil(client_.get(), &MatrixClient::synced, done,
                                           tessaly::testing::kAwaitCeiling, 500ms);
    }

    // Asks the local store, not the server: after a join this stays false until the client has
    // stored the room.
    bool knowsRoom(const std::string& roomId) { return client_->database().room(roomId).has_value(); }

    // A message of the sender that the timeline holds decrypted.
    bool reads(const std::string& roomId, const std::string& sender, const std::string& body)
    {
        return read(roomId, sender, body) != nullptr;
    }

    // The trust a decrypted message of the sender was read with.
    std::optional<crypto::SenderTrust> trustOf(const std::string& roomId, const std::string& sender,
                                               const std::string& body)
    {
        const TimelineItem* item = read(roomId, sender, body);
        // Empty in two cases: no such message has been decrypted yet, or it was decrypted without
        // a trust being recorded. The unchecked use of decrypted relies on read(), which returns
        // no item that lacks it.
        return item ? item->decrypted->senderTrust : std::nullopt;
    }

    // The Megolm session a decrypted message of the sender came in.
    std::string sessionOf(const std::string& roomId, const std::string& sender, const std::string& body)
    {
        const TimelineItem* item = read(roomId, sender, body);
        // The session id stands in the outer m.room.encrypted content, not in the decrypted event.
        // An empty result means that no matching message was found.
        return item ? item->event.content.value("session_id", std::string()) : std::string();
    }

    // Sends through the timeline and returns once the message has come back in a sync. The ASSERT
    // macros leave this function but not the calling test, which goes on after a failure here.
    void send(const std::string& roomId, const std::string& body)
    {
        Timeline& room = timeline(roomId);
        const std::string txn = room.send("m.room.message", {{"msgtype", "m.text"}, {"body", body}});
        const bool synced = awaitTask(tessaly::testing::reachStatus(&room, txn, TimelineItem::Status::Synced));
        // Looked up after the wait, because syncs applied in the meantime may change the list. The
        // transaction id finds the item even though the server has given the event an id of its
        // own.
        const auto& items = room.items();
        const auto sent = std::find_if(items.begin(), items.end(),
                                       [&](const TimelineItem& item) { return item.event.transactionId == txn; });
        ASSERT_NE(sent, items.end());
        ASSERT_TRUE(synced) << "our message did not come back: " << sent->error;
        // The message was handed over as m.room.message, so this type shows that it was encrypted
        // on the way out.
        EXPECT_EQ(sent->event.type, "m.room.encrypted");
    }

private:
    // The result points into the timeline's list, so use it at once and don't keep it across a
    // sync.
    const TimelineItem* read(const std::string& roomId, const std::string& sender, const std::string& body)
    {
        const auto& items = timeline(roomId).items();
        const auto found = std::find_if(items.begin(), items.end(), [&](const TimelineItem& item) {
            // An item that isn't decrypted falls back to its outer event, whose type can't be both
            // m.room.encrypted and m.room.message as the condition below demands. A match
            // therefore implies that item.decrypted is set.
            const StoredEvent& shown = item.decrypted ? *item.decrypted : item.event;
            return item.event.type == "m.room.encrypted" && item.event.sender == sender
                   && shown.type == "m.room.message" && shown.content.value("body", std::string()) == body;
        });
        return found == items.end() ? nullptr : &*found;
    }

    QTemporaryDir dir_;
    std::unique_ptr<MatrixClient> client_;
    std::unique_ptr<Timeline> timeline_;
};

// Each test runs with each independent peer.
class E2eeInteropTest : public ::testing::TestWithParam<PeerProgram> {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before any account is registered, and gtest then leaves out
        // the test body.
        if (const auto reason = tessaly::testing::peerUnavailable(GetParam()))
            GTEST_SKIP() << *reason;
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        url_ = server_.url().toString().toStdString();
        const std::optional<std::string> peer = tessaly::testing::registerDevserverAccount(server_.url(), peerUser_, kPeerPassword);
        const std::optional<std::string> ours = tessaly::testing::registerDevserverAccount(server_.url(), ourUser_, kE2eeOurPassword);
        ASSERT_TRUE(peer && ours);
        peerUserId_ = *peer;
        ourUserId_ = *ours;
    }

    json peerLogin(E2eePeer& peer)
    {
        // Gives each login a directory of its own, so that two peers signed in to the same account
        // are two devices with separate keys. In the first test peer gets directory "1" and
        // peerSecond gets "2".
        const std::string store = storeDir_.filePath(QString::number(++peerDevices_)).toStdString();
        QDir().mkpath(QString::fromStdString(store));
        return peer.run({{"command", "login"}, {"url", url_}, {"user", peerUser_}, {"password", kPeerPassword},
                          {"store", store}});
    }

    // Signs us in and creates an encrypted room the peer signs in to and joins;
    // empty when the peer fails.
    std::string ourRoomThePeerJoins(OurDevice& ours, E2eePeer& peer, const std::string& name)
    {
        ours.login(ourUser_);
        const std::string roomId = awaitTask(ours.client().api()->createRoom(
            {{"name", name}, {"invite", {peerUserId_}}, {"initial_state", {kE2eeEncryption}}}));
        // The join is sent after a successful login and not otherwise. Either failure ends in an
        // empty room id, which the tests assert on before they go further.
        const bool joined = ok(peerLogin(peer)) && ok(peer.run({{"command", "join"}, {"room_id", roomId}}));
        return joined ? roomId : std::string();
    }

    // The peer's encrypted room, which we sign in and join once invited; empty when the peer fails.
    std::string peersRoomWeJoin(OurDevice& ours, E2eePeer& peer, const std::string& name)
    {
        // A failed login yields an empty object, which ok() rejects because a missing "ok" counts
        // as false. Both failures thus leave through the same check below.
        const json created = ok(peerLogin(peer))
                                 ? peer.run({{"command", "create_room"}, {"name", name}, {"invite", {ourUserId_}}})
                                 : json::object();
        if (!ok(created))
            return {};
        const std::string roomId = created.value("room_id", std::string());
        ours.login(ourUser_);
        awaitTask(ours.client().api()->join(roomId));
        // A join that the server accepted isn't enough: the timeline is built on our store, so the
        // room has to get there through a sync first.
        return ours.syncUntil([&] { return ours.knowsRoom(roomId); }) ? roomId : std::string();
    }

    // The peer does the waiting, for up to the given timeout. E2eePeer::command() allows twice
    // that ceiling, so a peer that gives up can still say so.
    json peerExpects(E2eePeer& peer, const std::string& roomId, const std::string& body)
    {
        return peer.run({{"command", "expect"}, {"room_id", roomId}, {"sender", ourUserId_}, {"body", body},
                          {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
    }

    json peerSends(E2eePeer& peer, const std::string& roomId, const std::string& body)
    {
        return peer.run({{"command", "send"}, {"room_id", roomId}, {"body", body}});
    }

    tessaly::testing::TestHomeserver server_;
    // The localparts serve for registering and signing in. Invites, sender checks and device lists
    // need the full user ids that registration returns.
    const std::string peerUser_ = tessaly::testing::uniqueLocalpart("e2ee-peer");
    const std::string ourUser_ = tessaly::testing::uniqueLocalpart("tessa");
    QTemporaryDir storeDir_;
    std::string url_;
    std::string peerUserId_;
    std::string ourUserId_;
    int peerDevices_ = 0;
};

TEST_P(E2eeInteropTest, OurRoomThePeerJoinsAndNewDevicesOfBothSidesReadLaterMessages)
{
    OurDevice first(server_.url());
    E2eePeer peer(GetParam());
    const std::string roomId = ourRoomThePeerJoins(first, peer, "Mã hoá");
    ASSERT_FALSE(roomId.empty());

    ASSERT_TRUE(ok(peerSends(peer, roomId, "Chào từ bên kia")));
    EXPECT_TRUE(first.syncUntil([&] { return first.reads(roomId, peerUserId_, "Chào từ bên kia"); }));
    // Answers in the same room, so the sessions of both directions are covered before further
    // devices appear.
    first.send(roomId, "Chào bạn, đã mã hoá");
    EXPECT_TRUE(ok(peerExpects(peer, roomId, "Chào bạn, đã mã hoá")));

    // A second device of ours, signed in after those messages.
    OurDevice second(server_.url());
    second.login(ourUser_);
    ASSERT_TRUE(second.syncUntil([&] { return second.knowsRoom(roomId); }));
    // The peer has to see both of our devices, first and second, before it sends. Otherwise it
    // could encrypt for the first alone and the second would have no key for the message.
    ASSERT_TRUE(ok(peer.run({{"command", "await_devices"}, {"user", ourUserId_}, {"count", 2}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    ASSERT_TRUE(ok(peerSends(peer, roomId, "Cho thiết bị mới")));
    EXPECT_TRUE(second.syncUntil([&] { return second.reads(roomId, peerUserId_, "Cho thiết bị mới"); }));

    // And a second device of the peer.
    E2eePeer peerSecond(GetParam());
    ASSERT_TRUE(ok(peerLogin(peerSecond)));
    // Our client learns of it through device_lists in sync.
    ASSERT_TRUE(first.syncUntil([&] { return first.client().encryption()->machine().devices(peerUserId_).size() == 2; }));
    first.send(roomId, "Cho thiết bị thứ hai của bạn");
    EXPECT_TRUE(ok(peerExpects(peerSecond, roomId, "Cho thiết bị thứ hai của bạn")));
    // The older device has to read the message too: adding a device must not cost the existing one
    // its key.
    EXPECT_TRUE(ok(peerExpects(peer, roomId, "Cho thiết bị thứ hai của bạn")));
}

TEST_P(E2eeInteropTest, ThePeersRoomWeJoin)
{
    E2eePeer peer(GetParam());
    OurDevice ours(server_.url());
    const std::string roomId = peersRoomWeJoin(ours, peer, "Phòng của bạn");
    ASSERT_FALSE(roomId.empty());

    // We send before the peer has said anything, so our side has to set up its outgoing session
    // without having received a message from the peer.
    ours.send(roomId, "Tôi gửi trước");
    EXPECT_TRUE(ok(peerExpects(peer, roomId, "Tôi gửi trước")));
    ASSERT_TRUE(ok(peerSends(peer, roomId, "Bạn trả lời")));
    EXPECT_TRUE(ours.syncUntil([&] { return ours.reads(roomId, peerUserId_, "Bạn trả lời"); }));
}

TEST_P(E2eeInteropTest, ThePeersFirstMessagesAfterOurJoinAreReadWithItsDevicesTrust)
{
    E2eePeer peer(GetParam());
    OurDevice ours(server_.url());
    const std::string roomId = peersRoomWeJoin(ours, peer, "Lời đầu");
    ASSERT_FALSE(roomId.empty());

    // The peer can only share its key with our device once the server lists it.
    ASSERT_TRUE(ok(peer.run({{"command", "await_devices"}, {"user", ourUserId_}, {"count", 1}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    // We never send here: nothing but the room's members asks for the peer's devices.
    ASSERT_TRUE(ok(peerSends(peer, roomId, "Lời đầu tiên của tôi")));
    // An empty optional never equals a trust value, so this waits both for the message to be
    // decrypted and for the trust to be exactly unverified. On failure the output shows the trust
    // last seen, or -1 when there is none.
    EXPECT_TRUE(ours.syncUntil(
        [&] { return ours.trustOf(roomId, peerUserId_, "Lời đầu tiên của tôi") == crypto::SenderTrust::unverified; }))
        << "read with trust " << static_cast<int>(ours.trustOf(roomId, peerUserId_, "Lời đầu tiên của tôi").value_or(crypto::SenderTrust(-1)));
}

// Only the js-sdk peer understands withheld keys.
using JsSdkE2eeInteropTest = E2eeInteropTest;

// Both devices of the peer first read a message from a shared session. Then one is blocked, and
// the next message must come in a different session that the kept device receives and the blocked
// one is refused.
TEST_P(JsSdkE2eeInteropTest, ABlockedDeviceOfThePeerGetsANewSessionWithheld)
{
    OurDevice ours(server_.url());
    E2eePeer kept(GetParam());
    const std::string roomId = ourRoomThePeerJoins(ours, kept, "Thiết bị bị chặn");
    ASSERT_FALSE(roomId.empty());
    E2eePeer blocked(GetParam());
    const json blockedLogin = peerLogin(blocked);
    ASSERT_TRUE(ok(blockedLogin));
    // The login answer names the device, and blocking needs that id besides the user id.
    const std::string blockedDevice = blockedLogin.value("device_id", std::string());
    // Both devices' keys are on the server before our first message asks for them.
    ASSERT_TRUE(ok(kept.run({{"command", "await_devices"}, {"user", peerUserId_}, {"count", 2}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    // The helper that made the room returns without waiting for our own sync, so the wait for the
    // room happens here, before the first send.
    ASSERT_TRUE(ours.syncUntil([&] { return ours.knowsRoom(roomId); }));

    ours.send(roomId, "Cho cả hai thiết bị");
    EXPECT_TRUE(ok(peerExpects(kept, roomId, "Cho cả hai thiết bị")));
    EXPECT_TRUE(ok(peerExpects(blocked, roomId, "Cho cả hai thiết bị")));

    // The block is set after the first message was read by both devices, so the blocked one
    // already holds the key of the current session.
    ours.client().encryption()->machine().setDeviceBlocked(peerUserId_, blockedDevice, true);
    ours.send(roomId, "Không cho thiết bị bị chặn");
    const std::string before = ours.sessionOf(roomId, ourUserId_, "Cho cả hai thiết bị");
    const std::string after = ours.sessionOf(roomId, ourUserId_, "Không cho thiết bị bị chặn");
    // Guards the comparison below: if the first message weren't found, an empty id would differ
    // from any real one and prove nothing.
    ASSERT_FALSE(before.empty());
    // With the old session the blocked device could go on reading, so the block must lead to a new
    // one.
    EXPECT_NE(after, before);
    EXPECT_TRUE(ok(peerExpects(kept, roomId, "Không cho thiết bị bị chặn")));
    // The blocked device must be told that the key is withheld, and why; merely failing to decrypt
    // wouldn't satisfy this command.
    const json withheld = blocked.run(
        {{"command", "expect_withheld"}, {"room_id", roomId}, {"sender", ourUserId_}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(ok(withheld));
    EXPECT_EQ(withheld.value("code", std::string()), "m.blacklisted");
}

// The alias gives the same fixture a second suite name, and gtest instantiates by suite name. That
// keeps the withheld key test off the nio peer.
INSTANTIATE_TEST_SUITE_P(Peers, JsSdkE2eeInteropTest, ::testing::Values(PeerProgram::jsSdk),
                         [](const ::testing::TestParamInfo<PeerProgram>&) { return "JsSdk"; });

// Runs the three tests of this suite with both peers, six runs in all.
INSTANTIATE_TEST_SUITE_P(Peers, E2eeInteropTest, ::testing::Values(PeerProgram::nio, PeerProgram::jsSdk),
                         [](const ::testing::TestParamInfo<PeerProgram>& info) {
                             // The returned text ends the test's name, as in
                             // Peers/E2eeInteropTest.ThePeersRoomWeJoin/Nio.
                             return info.param == PeerProgram::nio ? "Nio" : "JsSdk";
                         });

} // namespace
} // namespace tessaly::platform::matrix
