/*
 * Checks the notices a device gets in place of a room key, from both ends. The first tests read
 * Alice's outgoing to-device requests for the code, the fields and the absence of repeats, and see
 * how Bob's decryption error reports the code. The later ones hand Bob notices built by the test,
 * to see which he believes and how many he keeps. A notice counts when the event's error kind
 * turns from missingSession to withheld, so each check sends an event Bob has no key for, delivers
 * a notice and then tries to decrypt.
 */
#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// The contents of what the requests send that device, of that event type.
std::vector<Json> sentTo(const std::vector<OutgoingRequest>& requests, const std::string& eventType,
                         const std::string& userId, const std::string& deviceId)
{
    std::vector<Json> out;
    for (const OutgoingRequest& request : requests) {
        // Other kinds of request are skipped before the body is read, since at("messages") throws
        // when that member is absent.
        if (request.kind != OutgoingRequest::Kind::toDevice || request.eventType != eventType)
            continue;
        const Json& messages = request.body.at("messages");
        if (messages.contains(userId) && messages.at(userId).contains(deviceId))
            out.push_back(messages.at(userId).at(deviceId));
    }
    return out;
}

// Alice shares a room key with Bob, who has a second device besides BOB1.
class WithheldTest : public CryptoMachineTest {
protected:
    // One share of a new session; what went out, the share and the queued messages after it.
    std::vector<OutgoingRequest> shareNewSession()
    {
        // Without this the session in use could be kept, and devices already served would get
        // nothing new.
        alice.invalidateGroupSession(kRoom);
        std::vector<OutgoingRequest> sent = server.shareRoomKey(alice, kRoom, {kAlice, kBob});
        // Notices may leave in the share itself or from Alice's queue afterwards, so both are
        // collected for sentTo to search.
        for (OutgoingRequest& request : server.send(alice))
            sent.push_back(std::move(request));
        return sent;
    }

    // Alice blocks that device of Bob's.
    void block(const std::string& deviceId)
    {
        // Alice gets the chance to learn Bob's devices before one of them is marked as blocked.
        alice.updateTrackedUsers({kBob});
        server.send(alice);
        alice.setDeviceBlocked(kBob, deviceId, true);
    }

    // Starts without a one-time key on the server; a test that wants it reachable over Olm calls
    // publishOneTimeKey.
    RawOlmDevice bob2{server, kBob, "BOB2"};
};

TEST_F(WithheldTest, ABlockedDeviceIsToldItIsBlacklistedInsteadOfGettingTheKey)
{
    // With a one-time key available, the block is the one thing that keeps the room key from BOB2.
    // Otherwise m.no_olm could apply as well.
    bob2.publishOneTimeKey();
    block("BOB2");

    const std::vector<OutgoingRequest> sent = shareNewSession();
    // Encrypting right after the share uses the session just shared, and the event reveals its id
    // for comparison with the notice.
    const std::string sessionId =
        sessionOf(alice.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "hi"}}));
    EXPECT_TRUE(sentTo(sent, "m.room.encrypted", kBob, "BOB2").empty());
    EXPECT_EQ(sentTo(sent, "m.room.encrypted", kBob, "BOB1").size(), 1u);
    const std::vector<Json> withheld = sentTo(sent, "m.room_key.withheld", kBob, "BOB2");
    ASSERT_EQ(withheld.size(), 1u);
    EXPECT_EQ(withheld[0].at("code"), "m.blacklisted");
    EXPECT_EQ(withheld[0].at("algorithm"), megolmAlgorithm);
    EXPECT_EQ(withheld[0].at("room_id"), kRoom);
    EXPECT_EQ(withheld[0].at("session_id"), sessionId);
    EXPECT_EQ(withheld[0].at("sender_key"), alice.curve25519Key());
    EXPECT_FALSE(withheld[0].at("reason").get<std::string>().empty());
    // BOB1 got the key, so it must not be told that the key was withheld.
    EXPECT_TRUE(sentTo(sent, "m.room_key.withheld", kBob, "BOB1").empty());

    // Sharing the same session again tells it nothing new.
    EXPECT_TRUE(sentTo(server.shareRoomKey(alice, kRoom, {kAlice, kBob}), "m.room_key.withheld", kBob, "BOB2").empty());
    EXPECT_TRUE(server.send(alice).empty());
}

TEST_F(WithheldTest, ADeviceWithoutOneTimeKeysIsToldNoOlmOnce)
{
    // BOB2 has published no one-time key here, so Alice cannot open an Olm session to carry the
    // room key.
    const std::vector<OutgoingRequest> first = shareNewSession();
    EXPECT_TRUE(sentTo(first, "m.room.encrypted", kBob, "BOB2").empty());
    const std::vector<Json> withheld = sentTo(first, "m.room_key.withheld", kBob, "BOB2");
    ASSERT_EQ(withheld.size(), 1u);
    EXPECT_EQ(withheld[0].at("code"), "m.no_olm");
    EXPECT_EQ(withheld[0].at("sender_key"), alice.curve25519Key());
    // This notice is about the lack of an Olm channel to the device, not about one room session,
    // so it names none.
    EXPECT_FALSE(withheld[0].contains("session_id"));

    // This share makes another session, so the notice is sent once per device here, whereas a
    // blocked device is told about a particular session.
    EXPECT_TRUE(sentTo(shareNewSession(), "m.room_key.withheld", kBob, "BOB2").empty());
}

TEST_F(WithheldTest, AnEventOfAWithheldSessionFailsWithTheCodeAlone)
{
    // Bob has to know Alice's device for her notice to count, so he tracks her before it arrives.
    bob.updateTrackedUsers({kAlice});
    server.send(bob);
    block("BOB1");
    const Json content = server.sendText(alice, kRoom, {kAlice, kBob}, "not for Bob");
    server.send(alice);
    server.sync(bob);

    try {
        decrypt(bob, content);
        FAIL() << "the event decrypted";
    } catch (const DecryptionError& error) {
        EXPECT_EQ(error.kind(), DecryptionError::Kind::withheld);
        const std::string what = error.what();
        EXPECT_NE(what.find("m.blacklisted"), std::string::npos) << what;
        // Alice's reason text is hers to choose, so it is not shown.
        EXPECT_EQ(what.find("blocked"), std::string::npos) << what;
    }
}

// Notices about sessions of Alice's that Bob was never given.
class WithheldNoticeTest : public WithheldTest {
protected:
    WithheldNoticeTest()
    {
        // Bob learns the devices of both senders, so a refused notice is not refused merely
        // because its sender is unknown to him.
        bob.updateTrackedUsers({kAlice, kCarol});
        server.send(bob);
    }

    // An event of a new session that only Alice's own devices get.
    Json eventBobCannotRead()
    {
        // A new session each time keeps a notice from an earlier case from affecting the next one.
        alice.invalidateGroupSession(kRoom);
        // Bob is left out of the recipients, so Alice sends him neither key nor notice, and what
        // he hears comes from deliverNotice alone.
        return server.sendText(alice, kRoom, {kAlice}, "for Alice alone");
    }

    // A notice about the event's session as it reaches Bob, with the members of `patch` replacing Alice's.
    void deliverNotice(const Json& content, const std::string& sender, const Json& patch)
    {
        Json notice{{"algorithm", megolmAlgorithm}, {"room_id", kRoom},
                    {"session_id", sessionOf(content)},    {"sender_key", alice.curve25519Key()},
                    {"code", "m.unverified"},               {"reason", "Alice does not trust you"},
                    {"from_device", "ALICE1"}};
        // In a JSON merge patch a null removes the member: {"from_device": null, "code":
        // "m.unavailable"} drops from_device and replaces the code, while the other members stay.
        notice.merge_patch(patch);
        // The sender is passed beside the content, so a case can make it disagree with the device
        // the notice names.
        server.deliver(kBob, "BOB1", ToDeviceEvent{sender, "m.room_key.withheld", notice});
        server.sync(bob);
    }

    // What Bob's app reads of the event that stays encrypted.
    DecryptionError failureOf(const Json& content)
    {
        try {
            decrypt(bob, content);
        } catch (const DecryptionError& error) {
            return error;
        }
        // FAIL() returns without a value and cannot be used here. The malformed error returned
        // next matches neither kind the tests expect, so the caller's check fails too.
        ADD_FAILURE() << "the event decrypted";
        return DecryptionError(DecryptionError::Kind::malformed, "");
    }

    CryptoMachine& carol = server.signIn(kCarol, "CAROL1");
    // Gives Alice a second device on the server, so ALICE2 in the cases below is a real one that
    // did not make the session.
    RawOlmDevice alice2{server, kAlice, "ALICE2"};
};

TEST_F(WithheldNoticeTest, OnlyTheDeviceThatMadeTheSessionCanSayItWithheldTheKey)
{
    struct Case {
        const char* name;
        std::string sender;
        Json patch;
    };
    // Each patch starts from a notice that would be accepted, and sender_key stays Alice's, so
    // repeating her key is not enough to be believed.
    const Case refused[] = {
        {"from another user", kCarol, Json{{"from_device", "CAROL1"}, {"reason", "Carol's words"}}},
        {"from another user who names Alice's device", kCarol, Json{{"reason", "Carol's words"}}},
        {"from another device of Alice's", kAlice, Json{{"from_device", "ALICE2"}, {"reason", "ALICE2's words"}}},
        {"naming a device in a way we cannot read", kAlice, Json{{"from_device", 1}}},
        {"with an unknown code", kAlice, Json{{"code", "m.made_up"}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const Json content = eventBobCannotRead();
        deliverNotice(content, c.sender, c.patch);
        // A refused notice leaves the error just as if nothing had arrived.
        EXPECT_EQ(failureOf(content).kind(), DecryptionError::Kind::missingSession);
    }

    // Alice's own device, with or without naming itself.
    for (const Json& patch : {Json::object(), Json{{"from_device", nullptr}, {"code", "m.unavailable"}}}) {
        SCOPED_TRACE(patch.dump());
        const Json content = eventBobCannotRead();
        deliverNotice(content, kAlice, patch);
        const DecryptionError failure = failureOf(content);
        EXPECT_EQ(failure.kind(), DecryptionError::Kind::withheld);
        const std::string what = failure.what();
        // The expected code comes from the patch when it has one, m.unavailable in the second
        // round, and is otherwise the default m.unverified.
        EXPECT_NE(what.find(patch.value("code", "m.unverified")), std::string::npos) << what;
        EXPECT_EQ(what.find("Alice does not trust you"), std::string::npos) << what;
    }
}

TEST_F(WithheldNoticeTest, NoticesForMadeUpSessionsAreBoundedPerDevice)
{
    // This becomes the oldest notice Bob holds from ALICE1, so it is the first to go when room
    // runs out.
    const Json first = eventBobCannotRead();
    deliverNotice(first, kAlice, Json::object());
    carol.invalidateGroupSession(kRoom);
    const Json carols = server.sendText(carol, kRoom, {kCarol}, "for Carol alone");
    // Carol speaks for her own session, with her own key and device, so Bob accepts the notice and
    // it counts against her device instead of Alice's.
    deliverNotice(carols, kCarol,
                  Json{{"session_id", sessionOf(carols)}, {"sender_key", carol.curve25519Key()},
                       {"from_device", "CAROL1"}});

    // The ids made-up-0 to made-up-999 are all different, so with the first notice ALICE1 has sent
    // 1001. The first one is pushed out under any limit up to 1000. They wait on the server until
    // the single sync below.
    for (int i = 0; i < 1000; ++i) {
        Json notice{{"algorithm", megolmAlgorithm}, {"room_id", kRoom},
                    {"session_id", "made-up-" + std::to_string(i)}, {"sender_key", alice.curve25519Key()},
                    {"code", "m.unverified"}, {"from_device", "ALICE1"}};
        server.deliver(kBob, "BOB1", ToDeviceEvent{kAlice, "m.room_key.withheld", notice});
    }
    server.sync(bob);

    // The flood pushed out Alice's oldest notice, not Carol's, and a new one still counts.
    EXPECT_EQ(failureOf(first).kind(), DecryptionError::Kind::missingSession);
    EXPECT_EQ(failureOf(carols).kind(), DecryptionError::Kind::withheld);
    // A full record has to drop old notices and not refuse new ones, or the flood would silence
    // Alice's later, real notices.
    const Json latest = eventBobCannotRead();
    deliverNotice(latest, kAlice, Json::object());
    EXPECT_EQ(failureOf(latest).kind(), DecryptionError::Kind::withheld);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
