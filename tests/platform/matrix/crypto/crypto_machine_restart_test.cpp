/*
 * Checks what a machine with an SQLite store still knows after it is closed and opened again.
 * Carol's machine is the one restarted: her identity keys, Olm session with Alice, room sessions
 * and record of opened messages must all come back, and a wrong pickle key must be refused. Each
 * test builds up state with Alice, restarts Carol and goes on with the same conversation.
 */
#include "crypto_machine_test_base.h"

#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/olm_session_holder.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// The type of the Olm message a room key share carries to the device.
int olmTypeFor(const std::vector<OutgoingRequest>& shares, const CryptoMachine& to)
{
    // A room key share nests its messages by user and device, and the ciphertext by the receiver's
    // Curve25519 key. at() throws on a missing level, so a share that skips the device fails the
    // test instead of passing unseen.
    const Json& message = shares.at(0).body.at("messages").at(to.userId()).at(to.deviceId());
    return message.at("ciphertext").at(to.curve25519Key()).at("type").get<int>();
}

class RestartTest : public CryptoMachineTest {
protected:
    // A pointer, because restart() returns another machine and the tests must move on to it. The
    // store is SQLite so that there is something to reopen.
    CryptoMachine* carol = &server.signIn(kCarol, "CAROL1", StoreKind::sqlite);
    const std::vector<std::string> members{kAlice, kCarol};
};

TEST_F(RestartTest, AReopenedMachineKeepsItsIdentityKeysAndSessions)
{
    const Json before = server.sendText(alice, kRoom, members, "before");
    server.sync(*carol);
    // Carol answers, so Alice's next messages to her are no longer pre-key messages.
    server.sendText(*carol, kRoom, members, "hi");
    // Alice has to take in Carol's Olm message here; until she does, she would go on sending
    // pre-key messages and the type check below would fail.
    server.sync(alice);
    const std::string curve = carol->curve25519Key();
    const std::string ed = carol->ed25519Key();

    carol = &server.restart(kCarol, "CAROL1");
    EXPECT_EQ(carol->curve25519Key(), curve);
    EXPECT_EQ(carol->ed25519Key(), ed);
    // Nothing to send means the reopened machine does not upload its keys again.
    EXPECT_TRUE(server.send(*carol).empty());
    EXPECT_EQ(bodyOf(decrypt(*carol, before)), "before");

    // Dropping the group session forces a new key share, which shows whether Olm still works in
    // both directions after the restart.
    alice.invalidateGroupSession(kRoom);
    const std::vector<OutgoingRequest> shares = server.shareRoomKey(alice, kRoom, members);
    EXPECT_EQ(olmTypeFor(shares, *carol), OlmMessage::normal);
    EXPECT_EQ(server.sync(*carol).roomKeys.size(), 1u);
    const Json after = alice.encryptRoomEvent(kRoom, "m.room.message", Json{{"body", "after"}});
    EXPECT_EQ(bodyOf(decrypt(*carol, after)), "after");

    // Her own outbound session goes on where it stopped.
    const Json again = server.sendText(*carol, kRoom, members, "again");
    server.sync(alice);
    const DecryptedRoomEvent read = decrypt(alice, again, kCarol);
    EXPECT_EQ(bodyOf(read), "again");
    // "hi" used index 0 before the restart, so "again" must get 1. A 0 would mean the outbound
    // ratchet had started over and reused an index.
    EXPECT_EQ(read.messageIndex, 1u);
}

TEST_F(RestartTest, AMessageIndexStaysWithItsEventAcrossARestart)
{
    const Json sent = server.sendText(alice, kRoom, members, "once");
    server.sync(*carol);
    const long long ts = server.now;
    // The first read ties the message index to this event id and timestamp; the tie has to be in
    // the store for the copy below to be caught.
    EXPECT_EQ(bodyOf(carol->decryptRoomEvent(kRoom, "$original", kAlice, ts, sent)), "once");

    carol = &server.restart(kCarol, "CAROL1");
    try {
        carol->decryptRoomEvent(kRoom, "$copy", kAlice, ts, sent);
        ADD_FAILURE() << "replay accepted after a restart";
    } catch (const DecryptionError& error) {
        EXPECT_EQ(error.kind(), DecryptionError::Kind::replayed);
    }
    EXPECT_EQ(bodyOf(carol->decryptRoomEvent(kRoom, "$original", kAlice, ts, sent)), "once");
}

TEST_F(RestartTest, AWrongPickleKeyDoesNotOpenTheAccount)
{
    const std::string curve = carol->curve25519Key();
    try {
        server.restart(kCarol, "CAROL1", "another pickle key");
        ADD_FAILURE() << "opened with a wrong pickle key";
    } catch (const OlmError& error) {
        EXPECT_EQ(error.kind(), OlmError::Kind::badPickle);
        EXPECT_EQ(error.recovery(), OlmError::Recovery::checkPickleKey);
    }
    // The failed attempt must leave the store as it was: with the usual key the same account opens
    // again.
    EXPECT_EQ(server.restart(kCarol, "CAROL1").curve25519Key(), curve);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
