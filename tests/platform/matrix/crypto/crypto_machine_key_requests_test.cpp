/*
 * Follows a missing Megolm session from the request for it to the copy that comes back, and checks
 * who answers, who is refused and which copies the asker takes. A request leaves through
 * requestRoomKey and send, and reaches the other device at its sync; that device's next send
 * carries an encrypted copy, a withheld notice or nothing, and the asker reads it at its own next
 * sync. Leave out one of these calls and the message stays where it is. Devices that speak libolm
 * directly take part where a test needs a false claim or a key from a chosen index.
 */
#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include <functional>
#include <optional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using Kind = DecryptionError::Kind;
using Trust = DecryptedRoomEvent::Trust;

// Keeps the requests in order and copies them, so the result outlives the argument. For encrypted
// messages the type is m.room.encrypted whatever they hold; a test that needs the inner type has
// to open the message.
std::vector<OutgoingRequest> toDevice(const std::vector<OutgoingRequest>& requests, const std::string& eventType)
{
    std::vector<OutgoingRequest> out;
    for (const OutgoingRequest& request : requests)
        if (request.kind == OutgoingRequest::Kind::toDevice && request.eventType == eventType)
            out.push_back(request);
    return out;
}

// What the device that made the session forwards: its room key from index 0.
Json forwardedFromMaker(const RawOlmDevice& maker, const Json& roomKey)
{
    // The key changes form here: a room key carries the session-sharing form, a forwarded one the
    // export form. Exporting at 0 needs a room key taken before the maker's first message, since a
    // Megolm ratchet cannot be turned back. The empty chain says that no other device passed the
    // key on.
    return Json{{"algorithm", megolmAlgorithm},
                {"room_id", roomKey.at("room_id")},
                {"sender_key", maker.curve25519()},
                {"session_id", roomKey.at("session_id")},
                {"session_key", InboundGroupSession::fromSessionKey(roomKey.at("session_key")).exportAt(0)},
                {"sender_claimed_ed25519_key", maker.ed25519()},
                {"forwarding_curve25519_key_chain", Json::array()}};
}

// Bob wrote before Alice's second device signed in, so only her first one holds the key.
class KeyRequestTest : public CryptoMachineTest {
protected:
    // With this sync Alice's first device takes Bob's room key and hears of ALICE2; the send then
    // fetches the keys of ALICE2, which she needs before she can verify or answer it.
    KeyRequestTest()
    {
        server.sync(alice);
        server.send(alice);
    }

    // The second device asks, the first one answers, the second one syncs.
    CryptoSyncOutput askAndAnswer()
    {
        // Device verification has to be set up before this helper runs, because it decides both
        // whether the first device answers and whether the second one takes the answer.
        EXPECT_EQ(failure(second, sent, kBob), Kind::missingSession);
        EXPECT_TRUE(second.requestRoomKey(kRoom, kBob, sent));
        server.send(second);
        server.sync(alice);
        // Stays empty when the first device sends no key, which is how the tests tell a refusal to
        // send from a refusal to accept.
        forwarded = toDevice(server.send(alice), "m.room.encrypted");
        return server.sync(second);
    }

    // The order of these members matters: if second were initialised first, Bob would share the
    // session with ALICE2 as well and nothing would be missing.
    Json sent = server.sendText(bob, kRoom, {kAlice, kBob}, "secret");
    CryptoMachine& second = server.signIn(kAlice, "ALICE2");
    std::vector<OutgoingRequest> forwarded;
};

TEST_F(KeyRequestTest, TheRequestGoesToAllOwnDevicesOnce)
{
    EXPECT_TRUE(second.requestRoomKey(kRoom, kBob, sent));
    // The first request is still open, so asking again reports false and adds no second message to
    // the send below.
    EXPECT_FALSE(second.requestRoomKey(kRoom, kBob, sent));
    const std::vector<OutgoingRequest> requests = toDevice(server.send(second), "m.room_key_request");
    ASSERT_EQ(requests.size(), 1u);
    const Json& messages = requests[0].body.at("messages");
    // Alice is the one user addressed here. SessionOwnerKeyRequestTest, where the asker follows
    // Bob, shows his device being asked as well.
    ASSERT_EQ(messages.size(), 1u);
    const Json& content = messages.at(kAlice).at("*");
    EXPECT_EQ(content.at("action"), "request");
    EXPECT_EQ(content.at("requesting_device_id"), "ALICE2");
    EXPECT_FALSE(content.at("request_id").get<std::string>().empty());
    EXPECT_EQ(content.at("body"), (Json{{"algorithm", megolmAlgorithm},
                                        {"room_id", kRoom},
                                        {"sender_key", bob.curve25519Key()},
                                        {"session_id", sessionOf(sent)}}));
}

TEST_F(KeyRequestTest, AVerifiedOwnDeviceForwardsTheKeyAndTheRequesterTakesIt)
{
    // Trust is needed in both directions: the first device answers because it has verified ALICE2,
    // and the second takes the key because it has verified ALICE1. The next two tests each leave
    // out one of the two.
    alice.setDeviceVerified(kAlice, "ALICE2", true);
    second.setDeviceVerified(kAlice, "ALICE1", true);
    second.updateTrackedUsers({kBob});
    server.send(second);
    // With Bob's device verified, the low trust below can be due only to the way the key came.
    second.setDeviceVerified(kBob, "BOB1", true);
    const CryptoSyncOutput arrived = askAndAnswer();

    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_TRUE(forwarded[0].body.at("messages").at(kAlice).contains("ALICE2"));
    EXPECT_EQ(arrived.roomKeys, (std::vector<RoomKeyArrival>{{kRoom, sessionOf(sent)}}));
    const DecryptedRoomEvent read = decrypt(second, sent, kBob);
    EXPECT_EQ(bodyOf(read), "secret");
    EXPECT_EQ(read.senderCurve25519, bob.curve25519Key());
    EXPECT_EQ(read.forwardingChain, std::vector{alice.curve25519Key()});
    // Bob's device is verified, but the key came by way of another device.
    EXPECT_EQ(read.trust, Trust::unauthenticated);

    // The other devices hear that the key is no longer wanted.
    const std::vector<OutgoingRequest> cancels = toDevice(server.send(second), "m.room_key_request");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].body.at("messages").at(kAlice).at("*").at("action"), "request_cancellation");
}

TEST_F(KeyRequestTest, AKeyForwardedByAnUnverifiedOwnDeviceIsRefused)
{
    alice.setDeviceVerified(kAlice, "ALICE2", true);
    const CryptoSyncOutput arrived = askAndAnswer();
    // The key was sent, so it is the receiver that turns it down; ALICE1 is not verified there.
    EXPECT_EQ(forwarded.size(), 1u);
    EXPECT_TRUE(arrived.roomKeys.empty());
    EXPECT_EQ(failure(second, sent, kBob), Kind::missingSession);
}

TEST_F(KeyRequestTest, AnUnverifiedDevicesRequestIsDeferred)
{
    second.setDeviceVerified(kAlice, "ALICE1", true);
    const CryptoSyncOutput arrived = askAndAnswer();
    EXPECT_TRUE(forwarded.empty());
    EXPECT_TRUE(arrived.roomKeys.empty());

    const std::vector<IncomingKeyRequest> deferred = alice.takeDeferredKeyRequests();
    ASSERT_EQ(deferred.size(), 1u);
    EXPECT_EQ(deferred[0].userId, kAlice);
    EXPECT_EQ(deferred[0].deviceId, "ALICE2");
    EXPECT_EQ(deferred[0].roomId, kRoom);
    EXPECT_EQ(deferred[0].sessionId, sessionOf(sent));
    EXPECT_EQ(deferred[0].senderKey, bob.curve25519Key());
    // Taking the deferred requests empties the list, so a caller gets each of them once and must
    // keep what it still needs.
    EXPECT_TRUE(alice.takeDeferredKeyRequests().empty());
}

TEST_F(KeyRequestTest, AForwardedKeyNobodyAskedForIsRefused)
{
    RawOlmDevice own(server, kAlice, "ALICE3");
    server.sync(second);
    server.send(second);
    // The device is verified so that the missing request is the one reason left to refuse its key.
    // The sync and send before this let the machine learn the new device first.
    second.setDeviceVerified(kAlice, "ALICE3", true);

    const Json roomKey = own.roomKey(kRoom);
    const Json forwardedKey = forwardedFromMaker(own, roomKey);
    own.sendOlm(second, own.plaintext(second, "m.forwarded_room_key", forwardedKey));
    // The refused key is not kept for later either: the test has to send it again after the
    // request.
    EXPECT_TRUE(server.sync(second).roomKeys.empty());
    EXPECT_FALSE(second.firstKnownIndex(kRoom, roomKey.at("session_id")));

    // Once asked for, the same key is taken.
    EXPECT_TRUE(second.requestRoomKey(kRoom, kAlice, own.megolmEvent(Json::object())));
    server.send(second);
    own.sendOlm(second, own.plaintext(second, "m.forwarded_room_key", forwardedKey));
    EXPECT_EQ(server.sync(second).roomKeys.size(), 1u);
}

// Bob's room key never reached Alice's device, and she has no other one:
// she asks the device of Bob's that made the session.
class SessionOwnerKeyRequestTest : public CryptoMachineTest {
protected:
    // The message was encrypted and shared while the members were initialised, so dropping the
    // inbox here loses its room key. Following Bob gives Alice the keys of his device, which let
    // her match the event's sender_key to BOB1.
    SessionOwnerKeyRequestTest()
    {
        server.dropInbox(alice);
        alice.updateTrackedUsers({kBob});
        server.send(alice);
    }

    // The machine asks, once however often it is told to: the messages of the one request that goes out.
    Json askOnce(CryptoMachine& asking)
    {
        EXPECT_TRUE(asking.requestRoomKey(kRoom, kBob, sent));
        EXPECT_FALSE(asking.requestRoomKey(kRoom, kBob, sent));
        const std::vector<OutgoingRequest> requests = toDevice(server.send(asking), "m.room_key_request");
        // An ASSERT needs a function that returns void, so a wrong count does not stop here; the
        // line below returns an empty object rather than read requests[0] of an empty list.
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? Json::object() : requests[0].body.at("messages");
    }

    // Bob's device reads the requests, answers, and the asking machine syncs.
    CryptoSyncOutput answerAndSync(CryptoMachine& asking)
    {
        server.sync(bob);
        // Expects exactly one answer, so a test that lets Alice ask twice must drop the first
        // request from Bob's inbox.
        EXPECT_EQ(toDevice(server.send(bob), "m.room.encrypted").size(), 1u);
        return server.sync(asking);
    }

    Json sent = server.sendText(bob, kRoom, {kAlice, kBob}, "secret");
};

TEST_F(SessionOwnerKeyRequestTest, TheSessionsDeviceIsAskedOnceAndItsCopyReadsLikeItsRoomKey)
{
    alice.setDeviceVerified(kBob, "BOB1", true);
    EXPECT_EQ(failure(alice, sent, kBob), Kind::missingSession);
    const Json messages = askOnce(alice);
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_EQ(messages.at(kBob).size(), 1u);
    // Both copies are the same down to the request_id, so one id covers the request and its later
    // cancellation at all the devices asked.
    EXPECT_EQ(messages.at(kBob).at("BOB1"), messages.at(kAlice).at("*"));

    EXPECT_EQ(answerAndSync(alice).roomKeys, (std::vector<RoomKeyArrival>{{kRoom, sessionOf(sent)}}));
    const DecryptedRoomEvent read = decrypt(alice, sent, kBob);
    EXPECT_EQ(bodyOf(read), "secret");
    EXPECT_TRUE(read.forwardingChain.empty());
    // Compare the key forwarded by Alice's own device above, which stays unauthenticated although
    // BOB1 is verified there too. This copy comes from the device that made the session and names
    // no chain, so the device's verification counts.
    EXPECT_EQ(read.trust, Trust::verified);
    // Bob keeps his session: what he writes next reads too.
    const Json next = bob.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "next"}});
    // No further key is sent for this message: the copy starts at the message that was asked for,
    // and a Megolm session can be moved forward to later indexes.
    EXPECT_EQ(bodyOf(decrypt(alice, next, kBob)), "next");

    const std::vector<OutgoingRequest> cancels = toDevice(server.send(alice), "m.room_key_request");
    ASSERT_EQ(cancels.size(), 1u);
    const Json& told = cancels[0].body.at("messages");
    EXPECT_EQ(told.at(kAlice).at("*").at("action"), "request_cancellation");
    EXPECT_EQ(told.at(kBob).at("BOB1").at("action"), "request_cancellation");
}

TEST_F(SessionOwnerKeyRequestTest, AfterARestartOnlyTheSessionsDeviceIsAskedAgain)
{
    askOnce(alice);
    // Bob must not see the request made before the restart, or he would have two to answer.
    server.dropInbox(bob);
    // The restart destroys the machine that alice stands for, so the rest of the test uses the
    // returned one.
    CryptoMachine& restarted = server.restart(kAlice, "ALICE1");
    const Json messages = askOnce(restarted);
    // Asking is allowed again after the restart, but the entry for Alice's own devices is gone and
    // Bob's device alone is addressed.
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.at(kBob).size(), 1u);
    EXPECT_EQ(messages.at(kBob).at("BOB1").at("action"), "request");

    EXPECT_EQ(answerAndSync(restarted).roomKeys.size(), 1u);
    EXPECT_EQ(bodyOf(decrypt(restarted, sent, kBob)), "secret");
}

TEST_F(CryptoMachineTest, AnotherUsersForwardedKeyIsTakenOnlyFromTheDeviceThatMadeTheSessionWhenAsked)
{
    enum class From { maker, otherUser, makersOtherDevice };
    struct Case {
        std::string what;
        From from;
        bool taken;
        std::string namedSender = kBob; // whose event the request is for
        std::function<void(Json& key, const RawOlmDevice& other)> change = {};
    };
    // The first row is the honest one. The others differ from it in one point each: the forwarding
    // device, the user the request names, or one field of the forwarded key.
    const std::vector<Case> cases{
        {"the device that made it", From::maker, true},
        {"a device of another user", From::otherUser, false},
        {"another device of the sender", From::makersOtherDevice, false},
        {"the maker, for an event of another user", From::maker, false, kCarol},
        {"the maker, naming another sender key", From::maker, false, kBob,
         [](Json& key, const RawOlmDevice& other) { key["sender_key"] = other.curve25519(); }},
        {"the maker, naming another signing key", From::maker, false, kBob,
         [](Json& key, const RawOlmDevice& other) { key["sender_claimed_ed25519_key"] = other.ed25519(); }},
        {"the maker, naming a forwarding chain", From::maker, false, kBob,
         [](Json& key, const RawOlmDevice& other) { key["forwarding_curve25519_key_chain"] = {other.curve25519()}; }},
    };
    alice.updateTrackedUsers({kBob, kCarol});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New devices for each case, such as BOBMAKER1 and OTHER1 in the first, give it a session
        // of its own, so a key taken in one case cannot make a later one pass.
        const std::string suffix = std::to_string(++n);
        RawOlmDevice maker(server, kBob, "BOBMAKER" + suffix);
        RawOlmDevice other(server, c.from == From::otherUser ? kCarol : kBob, "OTHER" + suffix);
        // Alice has to learn the two new devices before she asks, or she could not tell the maker
        // from the others.
        server.sync(alice);
        server.send(alice);

        // Taken before megolmEvent below moves the ratchet, so the key starts at index 0 and
        // covers that event.
        const Json roomKey = maker.roomKey(kRoom);
        const std::string sessionId = roomKey.at("session_id");
        Json key = forwardedFromMaker(maker, roomKey);
        if (c.change)
            c.change(key, other);
        const Json event = maker.megolmEvent(Json{{"type", "m.room.message"},
                                                  {"room_id", kRoom},
                                                  {"content", {{"msgtype", "m.text"}, {"body", c.what}}}});
        // In the row that names Carol the event still comes from Bob's device: the request then
        // ties the session to a user who does not own the sender key.
        EXPECT_TRUE(alice.requestRoomKey(kRoom, c.namedSender, event));
        server.send(alice);
        RawOlmDevice& forwarder = c.from == From::maker ? maker : other;
        forwarder.sendOlm(alice, forwarder.plaintext(alice, "m.forwarded_room_key", key));

        EXPECT_EQ(server.sync(alice).roomKeys.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(alice.firstKnownIndex(kRoom, sessionId).has_value(), c.taken);
        if (c.taken) {
            const DecryptedRoomEvent read = decrypt(alice, event, kBob);
            EXPECT_EQ(bodyOf(read), c.what);
            // Unverified and not unauthenticated: the key came straight from its maker, whose
            // device Alice has not verified.
            EXPECT_EQ(read.trust, Trust::unverified);
        }
    }
}

// Bob's device shares its session again from a later index (as it does over
// a new Olm session) before it answers Alice's request: the earlier messages
// are still asked for, and its copy from index 0 is taken.
TEST_F(CryptoMachineTest, ALaterCopyOfASessionLeavesTheRequestForItsEarlierMessages)
{
    alice.updateTrackedUsers({kBob});
    RawOlmDevice maker(server, kBob, "BOBMAKER");
    server.sync(alice);
    server.send(alice);
    // Index 0 is fixed here. Encrypting "first" moves the maker to index 1, so the room key sent
    // below starts at 1 and can read "second" but not "first".
    const Json fromStart = maker.roomKey(kRoom);
    const std::string sessionId = fromStart.at("session_id");
    const auto text = [&](const std::string& body) {
        return maker.megolmEvent(
            Json{{"type", "m.room.message"}, {"room_id", kRoom}, {"content", {{"msgtype", "m.text"}, {"body", body}}}});
    };
    const Json first = text("first");
    EXPECT_TRUE(alice.requestRoomKey(kRoom, kBob, first));
    server.send(alice);

    maker.sendOlm(alice, maker.plaintext(alice, "m.room_key", maker.roomKey(kRoom)));
    const Json second = text("second");
    EXPECT_EQ(server.sync(alice).roomKeys.size(), 1u);
    EXPECT_EQ(alice.firstKnownIndex(kRoom, sessionId), 1u);
    EXPECT_EQ(bodyOf(decrypt(alice, second, kBob)), "second");
    // No cancellation goes out although a copy of the session has arrived, because it starts at 1
    // and the message asked for is at 0.
    EXPECT_TRUE(toDevice(server.send(alice), "m.room_key_request").empty());

    maker.sendOlm(alice, maker.plaintext(alice, "m.forwarded_room_key", forwardedFromMaker(maker, fromStart)));
    EXPECT_EQ(server.sync(alice).roomKeys.size(), 1u);
    // The copy from 0 replaces the one from 1; with the earlier message readable the request is
    // settled, and the cancellation follows in the next send.
    EXPECT_EQ(alice.firstKnownIndex(kRoom, sessionId), 0u);
    EXPECT_EQ(bodyOf(decrypt(alice, first, kBob)), "first");
    const std::vector<OutgoingRequest> cancels = toDevice(server.send(alice), "m.room_key_request");
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].body.at("messages").at(kBob).at("BOBMAKER").at("action"), "request_cancellation");
}

// Alice's session reached Bob's first device from index 0 and a device he
// signed in later from index 1; that one asks Alice for it again.
class OtherUsersKeyRequestTest : public CryptoMachineTest {
protected:
    // BOB2 must not exist when "first" is sent, which is why late is an optional filled in here.
    // Its one-time key lets Alice open an Olm session to it, and her sync makes her aware of it
    // before she shares again. "first" used index 0, so the room key for BOB2 starts at 1, the
    // index of "second".
    OtherUsersKeyRequestTest()
    {
        server.sendText(alice, kRoom, {kAlice, kBob}, "first");
        late.emplace(server, kBob, "BOB2");
        late->publishOneTimeKey();
        server.sync(alice);
        for (const OutgoingRequest& share : server.shareRoomKey(alice, kRoom, {kAlice, kBob}))
            if (const Json& messages = share.body.at("messages"); messages.contains(kBob)
                && messages.at(kBob).contains("BOB2"))
                lateKey = late->openPreKey(alice, messages.at(kBob).at("BOB2")).at("content");
        second = alice.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "second"}});
    }

    // What Alice sends when that device of Bob's asks her for the session.
    std::vector<OutgoingRequest> ask(const std::string& deviceId, const std::string& sessionId,
                                     const std::string& senderKey)
    {
        // The request is put straight into Alice's inbox instead of being sent by a machine, so a
        // test can name any device, session and sender key. The sending user is Bob in each case.
        server.deliver(kAlice, "ALICE1",
                       ToDeviceEvent{kBob, "m.room_key_request",
                                     Json{{"action", "request"},
                                          {"body",
                                           {{"algorithm", megolmAlgorithm},
                                            {"room_id", kRoom},
                                            {"sender_key", senderKey},
                                            {"session_id", sessionId}}},
                                          {"request_id", "again"},
                                          {"requesting_device_id", deviceId}}});
        server.sync(alice);
        return server.send(alice);
    }

    std::optional<RawOlmDevice> late;
    Json lateKey;
    Json second;
};

TEST_F(OtherUsersKeyRequestTest, ADeviceWeSharedWithGetsTheSessionAgainFromItsIndex)
{
    // Checks the setup: if BOB2 had got the session from 0, the same check on the forwarded key
    // would prove nothing.
    ASSERT_EQ(InboundGroupSession::fromSessionKey(lateKey.at("session_key")).firstKnownIndex(), 1u);

    const std::vector<OutgoingRequest> answers =
        toDevice(ask("BOB2", sessionOf(second), alice.curve25519Key()), "m.room.encrypted");
    ASSERT_EQ(answers.size(), 1u);
    const Json& messages = answers[0].body.at("messages");
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.at(kBob).size(), 1u);
    // Alice has had no Olm message back from this device, so libolm still sends her messages as
    // pre-key messages and openPreKey can read this one too.
    const Json forwarded = late->openPreKey(alice, messages.at(kBob).at("BOB2"));
    EXPECT_EQ(forwarded.at("type"), "m.forwarded_room_key");
    const Json& key = forwarded.at("content");
    EXPECT_EQ(key.at("room_id"), kRoom);
    EXPECT_EQ(key.at("session_id"), sessionOf(second));
    EXPECT_EQ(key.at("sender_key"), alice.curve25519Key());
    EXPECT_EQ(key.at("sender_claimed_ed25519_key"), alice.ed25519Key());
    // Not the message before it joined.
    EXPECT_EQ(InboundGroupSession::fromExport(key.at("session_key")).firstKnownIndex(), 1u);
    // The request was answered outright, although the test never marks BOB2 as verified; having
    // been given the session is what counts here.
    EXPECT_TRUE(alice.takeDeferredKeyRequests().empty());
}

TEST_F(OtherUsersKeyRequestTest, AnyOtherRequestIsRefusedWithWithheld)
{
    // Bob's new device appears after Alice last shared her session, so it never received it. The
    // sync and send below let her learn its keys and also take Bob's own session, which the second
    // case asks for.
    RawOlmDevice stranger(server, kBob, "BOB3");
    const Json bobs = server.sendText(bob, kRoom, {kAlice, kBob}, "Bob's own");
    server.sync(alice);
    server.send(alice);

    struct Case {
        std::string what;
        std::string deviceId;
        std::string sessionId;
        std::string senderKey;
        bool blockFirst = false;
    };
    // The blocked device goes last: it is the one that got the session.
    const std::vector<Case> cases{
        {"a device that never got the session", "BOB3", sessionOf(second), alice.curve25519Key()},
        {"a session we only received", "BOB2", sessionOf(bobs), bob.curve25519Key()},
        {"an unknown session", "BOB2", "no such session", alice.curve25519Key()},
        {"a blocked device", "BOB2", sessionOf(second), alice.curve25519Key(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blockFirst)
            alice.setDeviceBlocked(kBob, c.deviceId, true);
        const std::vector<OutgoingRequest> sent = ask(c.deviceId, c.sessionId, c.senderKey);
        EXPECT_TRUE(toDevice(sent, "m.room.encrypted").empty());
        const std::vector<OutgoingRequest> withheld = toDevice(sent, "m.room_key.withheld");
        ASSERT_EQ(withheld.size(), 1u);
        const Json& messages = withheld[0].body.at("messages");
        ASSERT_EQ(messages.size(), 1u);
        ASSERT_EQ(messages.at(kBob).size(), 1u);
        const Json& content = messages.at(kBob).at(c.deviceId);
        // The code is the same in all four cases, so the asker is not told which reason applied.
        EXPECT_EQ(content.at("code"), "m.unauthorised");
        EXPECT_EQ(content.at("room_id"), kRoom);
        EXPECT_EQ(content.at("session_id"), c.sessionId);
        EXPECT_EQ(content.at("sender_key"), c.senderKey);
        EXPECT_EQ(content.at("from_device"), "ALICE1");
    }
    // A refused request of another user is closed at once, unlike one from an own unverified
    // device, which waits for a decision.
    EXPECT_TRUE(alice.takeDeferredKeyRequests().empty());
}

TEST_F(CryptoMachineTest, AnEarlierCopyOfASessionKeepsTheIndexesAlreadyUsed)
{
    const Json first = server.sendText(alice, kRoom, {kAlice, kBob}, "first");
    server.sync(bob);
    CryptoMachine& late = server.signIn(kBob, "BOB2");
    // Alice must hear of BOB2 before "second" so that she shares the session with it, and Bob's
    // first device must take its room key and fetch the keys of BOB2 before it can verify and
    // answer it.
    server.sync(alice);
    server.sync(bob);
    server.send(bob);
    bob.setDeviceVerified(kBob, "BOB2", true);
    late.setDeviceVerified(kBob, "BOB1", true);
    const Json second = server.sendText(alice, kRoom, {kAlice, kBob}, "second");
    server.sync(late);
    // This records event $second as the user of index 1, in the copy of the session that starts at
    // 1.
    EXPECT_EQ(late.decryptRoomEvent(kRoom, "$second", kAlice, 1, second).messageIndex, 1u);

    // The copy from index 0 comes from Bob's first device.
    EXPECT_TRUE(late.requestRoomKey(kRoom, kAlice, first));
    server.send(late);
    server.sync(bob);
    server.send(bob);
    server.sync(late);
    EXPECT_EQ(late.firstKnownIndex(kRoom, sessionOf(first)), 0u);
    EXPECT_EQ(bodyOf(decrypt(late, first)), "first");
    // The same ciphertext under another event id is a replay of index 1. It must still fail after
    // the copy from 0 has replaced the session, so the record of used indexes has to be carried
    // over to the new copy.
    EXPECT_THROW(late.decryptRoomEvent(kRoom, "$copy", kAlice, 1, second), DecryptionError);
    // Reading the same event again is allowed, since its id and timestamp match the ones recorded
    // for index 1.
    EXPECT_EQ(bodyOf(late.decryptRoomEvent(kRoom, "$second", kAlice, 1, second)), "second");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
