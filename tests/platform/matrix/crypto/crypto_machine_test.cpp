/*
 * Covers the path of a room message from Alice's machine to the other members: sharing the Megolm
 * session, encrypting, decrypting and judging the sender. sendText() shares the key with the
 * listed members and encrypts, the reader syncs to receive the key, and decrypt() or failure()
 * gives the outcome. Comparing session ids between messages shows when Alice started a new
 * session, be it for count, age, or a member or device that went away. The rest deals with late
 * joiners, replayed events and damaged content, where the kind of error matters to the caller.
 */
#include "crypto_machine_test_base.h"

#include "platform/matrix/crypto/cross_signing.h"

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using Kind = DecryptionError::Kind;
using Trust = DecryptedRoomEvent::Trust;

const std::vector<std::string> kAliceAndBob{kAlice, kBob};

Json patched(Json content, const Json& patch)
{
    // Follows JSON merge patch rules: a null removes the member, any other value replaces it. The
    // content is taken by value, so the original event stays usable.
    content.merge_patch(patch);
    return content;
}

TEST_F(CryptoMachineTest, BobReadsAliceAndAliceReadsTheReplyAndHerOwnMessage)
{
    const Json sent = server.sendText(alice, kRoom, kAliceAndBob, "hello bob");
    EXPECT_EQ(sent.at("algorithm"), megolmAlgorithm);
    EXPECT_EQ(sent.at("sender_key"), alice.curve25519Key());
    // The body must not appear anywhere in the event that goes to the server.
    EXPECT_EQ(sent.dump().find("hello bob"), std::string::npos);

    const CryptoSyncOutput arrived = server.sync(bob);
    EXPECT_EQ(arrived.roomKeys, (std::vector<RoomKeyArrival>{{kRoom, sessionOf(sent)}}));
    const DecryptedRoomEvent read = decrypt(bob, sent);
    EXPECT_EQ(read.type, "m.room.message");
    EXPECT_EQ(read.content, (Json{{"msgtype", "m.text"}, {"body", "hello bob"}}));
    EXPECT_EQ(read.sessionId, sessionOf(sent));
    EXPECT_EQ(read.messageIndex, 0u);
    EXPECT_EQ(read.senderCurve25519, alice.curve25519Key());
    EXPECT_EQ(read.claimedEd25519, alice.ed25519Key());
    // Empty because the key came straight from Alice and was not passed on by another device.
    EXPECT_TRUE(read.forwardingChain.empty());

    // The relation stays outside the ciphertext and comes back with the content.
    const Json relation{{"m.in_reply_to", {{"event_id", "$event1"}}}};
    // Shares and encrypts in two steps, because the reply needs content with a relation in it.
    server.shareRoomKey(bob, kRoom, kAliceAndBob);
    const Json reply =
        bob.encryptRoomEvent(kRoom, "m.room.message", Json{{"body", "hi alice"}, {"m.relates_to", relation}});
    EXPECT_EQ(reply.at("m.relates_to"), relation);
    server.sync(alice);
    const DecryptedRoomEvent answer = decrypt(alice, reply, kBob);
    EXPECT_EQ(bodyOf(answer), "hi alice");
    EXPECT_EQ(answer.content.at("m.relates_to"), relation);
    EXPECT_EQ(answer.senderCurve25519, bob.curve25519Key());

    // Alice reads her own message without syncing any key for it: her machine keeps what it needs
    // to open what it sent.
    const DecryptedRoomEvent own = decrypt(alice, sent);
    EXPECT_EQ(bodyOf(own), "hello bob");
    EXPECT_EQ(own.trust, Trust::verified);
}

TEST_F(CryptoMachineTest, TrustFollowsWhatBobKnowsOfTheSendingDevice)
{
    const Json sent = server.sendText(alice, kRoom, kAliceAndBob, "who am I");
    server.sync(bob);
    // Bob can read the message although he knows nothing of Alice's devices; decryption and trust
    // are separate answers.
    EXPECT_EQ(decrypt(bob, sent).trust, Trust::unknownDevice);

    bob.updateTrackedUsers(kAliceAndBob);
    // Following Alice only queues a key query; this send carries it out and Bob then knows ALICE1.
    // Trust is worked out at each decryption, so the same event moves from unknown to unverified
    // to verified.
    server.send(bob);
    EXPECT_EQ(decrypt(bob, sent).trust, Trust::unverified);

    bob.setDeviceVerified(kAlice, "ALICE1", true);
    EXPECT_EQ(decrypt(bob, sent).trust, Trust::verified);
    // Alice's device sending in Carol's name.
    EXPECT_EQ(decrypt(bob, sent, kCarol).trust, Trust::senderMismatch);
}

TEST_F(CryptoMachineTest, ADeviceCrossSignedByAUserBobVerifiedIsVerified)
{
    const CrossSigningKeys keys = CrossSigningKeys::generate(kAlice);
    server.publishCrossSigningKeys(keys);
    // The self-signing key vouches for ALICE1 before Bob fetches the device list, so the signature
    // is there when he looks.
    signJsonWith(keys.key(KeyUsage::selfSigning), kAlice, server.deviceKeys(kAlice, "ALICE1"));
    const Json sent = server.sendText(alice, kRoom, kAliceAndBob, "signed");
    server.sync(bob);
    bob.updateTrackedUsers(kAliceAndBob);
    server.send(bob);
    // The chain of signatures is complete, yet it counts for nothing until Bob has verified the
    // master key at its head.
    EXPECT_EQ(decrypt(bob, sent).trust, Trust::unverified);

    ASSERT_TRUE(bob.setMasterKeyVerified(kAlice, keys.key(KeyUsage::master).publicKey()));
    EXPECT_EQ(decrypt(bob, sent).trust, Trust::verified);
}

TEST_F(CryptoMachineTest, SessionRotatesAfterItsMessageCount)
{
    EncryptionSettings settings;
    // Messages 0, 1 and 2 fill the session. The fourth opens a new one, where it starts at index 0
    // again, and Bob receives two keys in all.
    settings.rotationPeriodMessages = 3;
    std::vector<Json> sent;
    for (int i = 0; i < 4; ++i)
        sent.push_back(server.sendText(alice, kRoom, kAliceAndBob, "message " + std::to_string(i), settings));

    EXPECT_EQ(sessionOf(sent[1]), sessionOf(sent[0]));
    EXPECT_EQ(sessionOf(sent[2]), sessionOf(sent[0]));
    EXPECT_NE(sessionOf(sent[3]), sessionOf(sent[0]));
    EXPECT_EQ(server.sync(bob).roomKeys.size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bodyOf(decrypt(bob, sent[i])), "message " + std::to_string(i));
    EXPECT_EQ(decrypt(bob, sent[3]).messageIndex, 0u);
}

TEST_F(CryptoMachineTest, SessionRotatesAfterItsLifetime)
{
    EncryptionSettings settings;
    settings.rotationPeriodMs = 60 * 60 * 1000;
    const Json first = server.sendText(alice, kRoom, kAliceAndBob, "first", settings);
    // At an age of 3599999 ms the session still serves; one millisecond later, at exactly the
    // period, it is replaced. The count limit is far away with three messages.
    server.now += settings.rotationPeriodMs - 1;
    const Json stillFirst = server.sendText(alice, kRoom, kAliceAndBob, "still first", settings);
    server.now += 1;
    const Json second = server.sendText(alice, kRoom, kAliceAndBob, "second", settings);

    EXPECT_EQ(sessionOf(stillFirst), sessionOf(first));
    EXPECT_NE(sessionOf(second), sessionOf(first));
    server.sync(bob);
    EXPECT_EQ(bodyOf(decrypt(bob, second)), "second");
}

// Alice's room with the rotation periods its m.room.encryption event asks for.
class RoomStateRotationTest : public CryptoMachineTest {
protected:
    // Whether a new session carries exactly `messages` ones: the key is shared
    // again before the last of them and before the one after, as a client does.
    bool carriesMessages(const EncryptionSettings& settings, long long messages)
    {
        // Starts from a new session, so messages of earlier calls do not count towards this one.
        alice.invalidateGroupSession(kRoom);
        const std::string session = sessionOf(server.sendText(alice, kRoom, kAliceAndBob, "first", settings));
        // For 3 messages the loop runs once, making two with "first"; "last" is the third and must
        // keep the session, "next" the fourth and must not. For 1 the loop and "last" are skipped,
        // and the second message must already rotate.
        for (long long i = 2; i < messages; ++i)
            alice.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "more"}});
        if (messages > 1 && sessionOf(server.sendText(alice, kRoom, kAliceAndBob, "last", settings)) != session)
            return false;
        return sessionOf(server.sendText(alice, kRoom, kAliceAndBob, "next", settings)) != session;
    }

    // Whether a message `elapsedMs` after the first goes out in a new session.
    bool rotatesAfterMs(const EncryptionSettings& settings, long long elapsedMs)
    {
        // The clock is only ever moved forward and is not set back, so each call needs a session
        // that begins at the current time.
        alice.invalidateGroupSession(kRoom);
        const Json first = server.sendText(alice, kRoom, kAliceAndBob, "first", settings);
        server.now += elapsedMs;
        return sessionOf(server.sendText(alice, kRoom, kAliceAndBob, "later", settings)) != sessionOf(first);
    }
};

TEST_F(RoomStateRotationTest, RotationPeriodsFromTheRoomAreKeptWithinAnHourToAWeekAndOneToTenThousandMessages)
{
    constexpr long long kHour = 60LL * 60 * 1000;
    constexpr long long kWeek = 7 * 24 * kHour;
    // Each period is read from content that names only it, as it comes off the wire.
    const auto settingsWith = [](const char* key, const char* value) {
        // The value is raw JSON text, not a C++ number, so that values outside the signed range go
        // through the parser too. A null leaves the member out and gives the default.
        const std::string member = value ? std::string(", \"") + key + "\": " + value : std::string();
        return EncryptionSettings::fromContent(Json::parse(R"({"algorithm": "m.megolm.v1.aes-sha2")" + member + "}"));
    };
    struct Case {
        const char* name;
        const char* messagesValue; // absent when null
        long long messages;
        const char* msValue;
        long long ms;
    };
    // Values beyond a bound end at that bound: "0" and "-5" messages become 1, huge counts become
    // 10000, and times end at an hour or a week. Absent members give 100 messages and a week.
    const Case cases[] = {
        {"absent", nullptr, 100, nullptr, kWeek},
        {"within the bounds", "50", 50, "7200000", 2 * kHour},
        {"2^53", "9007199254740992", 10000, "9007199254740992", kWeek},
        {"beyond the signed range", "18446744073709551615", 10000, "18446744073709551615", kWeek},
        {"zero", "0", 1, "0", kHour},
        {"negative", "-5", 1, "-1", kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate settings keep the limits apart: the count check does not move the clock,
        // and the age check sends just two messages.
        const std::optional<EncryptionSettings> byCount = settingsWith("rotation_period_msgs", c.messagesValue);
        const std::optional<EncryptionSettings> byAge = settingsWith("rotation_period_ms", c.msValue);
        ASSERT_TRUE(byCount && byAge);

        EXPECT_TRUE(carriesMessages(*byCount, c.messages));
        // Tests both sides of the limit: no rotation a millisecond before it, rotation exactly on
        // it.
        EXPECT_FALSE(rotatesAfterMs(*byAge, c.ms - 1));
        EXPECT_TRUE(rotatesAfterMs(*byAge, c.ms));
    }
}

TEST_F(CryptoMachineTest, AMemberWhoLeftCannotReadWhatFollows)
{
    CryptoMachine& carol = server.signIn(kCarol, "CAROL1");
    const Json before = server.sendText(alice, kRoom, {kAlice, kBob, kCarol}, "all three");
    server.sync(carol);
    EXPECT_EQ(bodyOf(decrypt(carol, before)), "all three");

    // The member list without Carol is all that tells Alice she left. The old session must not be
    // reused, since Carol holds its key and could read on.
    const Json after = server.sendText(alice, kRoom, kAliceAndBob, "carol is gone");
    EXPECT_NE(sessionOf(after), sessionOf(before));
    server.sync(bob);
    EXPECT_EQ(bodyOf(decrypt(bob, after)), "carol is gone");
    EXPECT_TRUE(server.sync(carol).roomKeys.empty());
    EXPECT_EQ(failure(carol, after), Kind::missingSession);
}

TEST_F(CryptoMachineTest, ABlockedOrSignedOutDeviceCannotReadWhatFollows)
{
    struct Case {
        const char* name;
        // A reference, since the cases act on the machines signed in below and do not own them.
        CryptoMachine& device;
        std::function<void()> remove;
    };
    CryptoMachine& bob2 = server.signIn(kBob, "BOB2");
    CryptoMachine& bob3 = server.signIn(kBob, "BOB3");
    // In this order each case adds to the one before.
    const std::vector<Case> cases{
        {"blocked", bob2, [&] { alice.setDeviceBlocked(kBob, "BOB2", true); }},
        {"signed out", bob3, [&] { server.signOut(kBob, "BOB3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json before = server.sendText(alice, kRoom, kAliceAndBob, std::string("before ") + c.name);
        server.sync(c.device);
        EXPECT_EQ(bodyOf(decrypt(c.device, before)), std::string("before ") + c.name);

        c.remove();
        // Alice learns of the sign-out here; without the sync she would go on sharing with BOB3 as
        // before.
        server.sync(alice);
        const Json after = server.sendText(alice, kRoom, kAliceAndBob, std::string("after ") + c.name);
        EXPECT_NE(sessionOf(after), sessionOf(before));
        // Bob's first device must still read, which shows that the new session shuts out one
        // device and not the whole user.
        server.sync(bob);
        EXPECT_EQ(bodyOf(decrypt(bob, after)), std::string("after ") + c.name);
        EXPECT_TRUE(server.sync(c.device).roomKeys.empty());
        EXPECT_EQ(failure(c.device, after), Kind::missingSession);
    }
}

TEST_F(CryptoMachineTest, AMemberWhoJoinsLaterReadsFromTheCurrentIndexOn)
{
    const Json first = server.sendText(alice, kRoom, kAliceAndBob, "first");
    const Json second = server.sendText(alice, kRoom, kAliceAndBob, "second");
    server.sync(bob);

    CryptoMachine& carol = server.signIn(kCarol, "CAROL1");
    const Json third = server.sendText(alice, kRoom, {kAlice, kBob, kCarol}, "third");
    // Joining does not rotate the session: the newcomer gets the key from the current index on, so
    // the earlier messages stay closed without a new one.
    EXPECT_EQ(sessionOf(third), sessionOf(first));
    // Bob already has the session, so its key is not sent to him a second time.
    EXPECT_TRUE(server.sync(bob).roomKeys.empty());
    server.sync(carol);
    // "first" and "second" used indexes 0 and 1, so the key Carol receives starts at 2. The
    // ratchet cannot be run backwards, which is why the two older messages fail with an unknown
    // index.
    EXPECT_EQ(carol.firstKnownIndex(kRoom, sessionOf(third)), 2u);
    EXPECT_EQ(bodyOf(decrypt(carol, third)), "third");
    EXPECT_EQ(failure(carol, first), Kind::unknownMessageIndex);
    EXPECT_EQ(failure(carol, second), Kind::unknownMessageIndex);
    EXPECT_EQ(bodyOf(decrypt(carol, server.sendText(alice, kRoom, {kAlice, kBob, kCarol}, "fourth"))), "fourth");
}

TEST_F(CryptoMachineTest, AMessageIndexOpensForOneEventOnly)
{
    const Json sent = server.sendText(alice, kRoom, kAliceAndBob, "once");
    server.sync(bob);
    const long long ts = server.now;
    EXPECT_EQ(bodyOf(bob.decryptRoomEvent(kRoom, "$original", kAlice, ts, sent)), "once");
    // The timeline may decrypt the same event again.
    EXPECT_EQ(bodyOf(bob.decryptRoomEvent(kRoom, "$original", kAlice, ts, sent)), "once");

    // Either a different event id or a different timestamp is enough to make it another event, so
    // each is tried alone and then both together.
    const struct {
        const char* eventId;
        long long ts;
    } replays[] = {{"$copy", ts}, {"$original", ts + 1}, {"$copy", ts + 1}};
    for (const auto& replay : replays) {
        try {
            bob.decryptRoomEvent(kRoom, replay.eventId, kAlice, replay.ts, sent);
            ADD_FAILURE() << "replay accepted as " << replay.eventId << " at " << replay.ts;
        } catch (const DecryptionError& error) {
            EXPECT_EQ(error.kind(), Kind::replayed) << replay.eventId;
        }
    }
    // Refused replays must not overwrite the record of the event that used the index first.
    EXPECT_EQ(bodyOf(bob.decryptRoomEvent(kRoom, "$original", kAlice, ts, sent)), "once");
}

TEST_F(CryptoMachineTest, EventsThatAreNotMegolmAreRefusedAsSuch)
{
    const Json sent = server.sendText(alice, kRoom, kAliceAndBob, "fine");
    server.sync(bob);
    // Each case changes one field of a good event, so the kind reported can be traced to that
    // field. Kinds are kept apart because a missing session may still arrive later, while damaged
    // content will not mend.
    const struct {
        const char* name;
        Json content;
        Kind kind;
    } cases[] = {
        {"other algorithm", patched(sent, Json{{"algorithm", olmAlgorithm}}), Kind::unsupportedAlgorithm},
        {"no session id", patched(sent, Json{{"session_id", nullptr}}), Kind::malformed},
        {"no ciphertext", patched(sent, Json{{"ciphertext", ""}}), Kind::malformed},
        {"damaged ciphertext", patched(sent, Json{{"ciphertext", sent.at("ciphertext").get<std::string>() + "AA"}}),
         Kind::integrity},
        {"unknown session", patched(sent, Json{{"session_id", "unknown"}}), Kind::missingSession},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(bob, c.content), c.kind) << c.name;
    // The refused variants must leave no trace: the untouched event still opens afterwards with
    // the same session and index.
    EXPECT_EQ(bodyOf(decrypt(bob, sent)), "fine");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
