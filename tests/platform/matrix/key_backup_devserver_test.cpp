/*
 * Tests the backup of Megolm session keys against a test homeserver, first between devices of our
 * own client and then between ours and the js-sdk peer. The usual path is that one device creates
 * an encrypted room and a backup, sends a message and uploads its session; a later device of the
 * same account restores the key and must then decrypt the history. Sending and uploading are
 * separate steps: a session reaches the backup in a sendOutgoingRequests() round after the
 * message. Restarts in between check what is kept in the device's stores.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/security_bootstrap_restore.h"
#include "platform/matrix/sync_changes.h"
#include "devserver_client.h"
#include "e2ee_peer_process.h"
#include "security_bootstrap_test_device.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/await_ceiling.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using namespace std::chrono_literals;
using tessaly::testing::awaitTask;
using tessaly::testing::E2eePeer;
using tessaly::testing::ok;
using tessaly::testing::PeerProgram;

constexpr const char* kBackupPassword = "backup-pw-123456";

// One signed-in device with its own stores.
class Device {
public:
    Device(const QUrl& server, const std::string& user)
        : client_(tessaly::testing::loggedInClient(server, dir_, user, kBackupPassword, "backup test"))
    {
    }

    MatrixClient& client() { return *client_; }
    ClientEncryption& encryption() { return *client_->encryption(); }

    // Waits through syncs until the room's state is stored.
    bool knowsRoom(const std::string& roomId)
    {
        return tessaly::testing::waitUntil(client_.get(), &MatrixClient::synced,
                                           [&] { return client_->database().room(roomId).has_value(); });
    }

private:
    // Declared before client_, whose stores lie in it: members are built in this order and
    // destroyed in reverse, so the directory outlives the client.
    QTemporaryDir dir_;
    std::unique_ptr<MatrixClient> client_;
};

class KeyBackupDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user_, kBackupPassword));
    }

    // The bodies of the room's encrypted messages as the client decrypts them.
    static std::vector<std::string> bodiesOf(MatrixClient& client, const std::string& roomId)
    {
        // Fetches up to 50 events backward from the server, so the bodies come newest first.
        // Events that aren't encrypted, such as the room's state, are passed over.
        const Json history = awaitTask(client.api()->messages(roomId, std::nullopt, Direction::Backward, 50));
        std::vector<std::string> bodies;
        for (const Json& raw : history.at("chunk")) {
            const StoredEvent event = parseEvent(raw);
            if (event.type == "m.room.encrypted")
                bodies.push_back(client.encryption()->decrypt(roomId, event).content.value("body", std::string()));
        }
        return bodies;
    }

    // Encryption is part of the initial state, so the room has it before the first message.
    static std::string createEncryptedRoom(MatrixClient& client)
    {
        const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                              {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        return awaitTask(client.api()->createRoom({{"name", "Sao lưu"}, {"initial_state", {encryption}}}));
    }

    // Sends an m.text message encrypted; returns its m.room.encrypted content.
    static Json sendEncrypted(MatrixClient& client, const std::string& roomId, const std::string& body,
                              const std::string& transactionId)
    {
        // Encrypts and sends by hand instead of through a timeline, so that the test gets the
        // encrypted content and can read the session_id from it.
        const Json content =
            awaitTask(client.encryption()->encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", body}}));
        // Homeservers treat a repeated transaction id from the same device as a resend, so two
        // messages of one device need different ids.
        awaitTask(client.api()->sendMessageEvent(roomId, "m.room.encrypted", transactionId, content));
        return content;
    }

    // The device trusts the signer, then uploads to the backup the signer made.
    static void useBackupSignedBy(ClientEncryption& device, const crypto::CryptoMachine& signer,
                                  const std::string& backupKey)
    {
        awaitTask(device.sendOutgoingRequests());
        // Has to come before enabling: a backup signed by a device that isn't trusted is refused
        // with KeyBackupError, as the first test shows.
        device.machine().setDeviceVerified(signer.userId(), signer.deviceId(), true);
        awaitTask(device.enableExistingBackup(backupKey));
    }

    tessaly::testing::TestHomeserver server_;
    // gtest builds a new fixture for each test, so each gets an account without a backup from
    // another test.
    const std::string user_ = tessaly::testing::uniqueLocalpart("backup-user");
};

TEST_F(KeyBackupDevserverTest, ANewDeviceRestoresTheKeysAndReadsTheHistory)
{
    Device first(server_.url(), user_);
    const std::string roomId = createEncryptedRoom(first.client());
    ASSERT_TRUE(first.knowsRoom(roomId));
    // The backup exists before the message does, so the session of that message is new to it.
    const std::string backupKey = awaitTask(first.encryption().createBackup());
    const Json content = sendEncrypted(first.client(), roomId, "Tin nhắn cũ", "backup-txn-1");
    // The new session goes up with the next round.
    awaitTask(first.encryption().sendOutgoingRequests());

    Device second(server_.url(), user_);
    ASSERT_TRUE(second.knowsRoom(roomId));
    // Has the length of the real key, so the refusal below can't be due to the size.
    const std::string wrongKey(backupKey.size(), '\x01');
    EXPECT_THROW(awaitTask(second.encryption().restoreFromBackup(wrongKey)), KeyBackupError);
    // Signed by the first device, which the second does not trust yet.
    EXPECT_THROW(awaitTask(second.encryption().enableExistingBackup(backupKey)), KeyBackupError);
    // Neither failed attempt may leave a backup version behind.
    EXPECT_FALSE(second.encryption().machine().backupVersion());

    // Restoring takes the right key and no trust in the signer, unlike enabling. One message was
    // sent in one session, hence 1.
    EXPECT_EQ(awaitTask(second.encryption().restoreFromBackup(backupKey)), 1u);
    EXPECT_EQ(bodiesOf(second.client(), roomId), std::vector<std::string>{"Tin nhắn cũ"});

    // A device that trusts the first one uses the backup and fetches one session on demand.
    Device third(server_.url(), user_);
    ASSERT_TRUE(third.knowsRoom(roomId));
    useBackupSignedBy(third.encryption(), first.encryption().machine(), backupKey);
    EXPECT_TRUE(third.encryption().machine().backupVersion());
    // A session the backup doesn't hold gives false, not an exception.
    EXPECT_FALSE(awaitTask(third.encryption().restoreRoomKey(roomId, "no such session")));
    // The id comes from the content that the first device sent, so exactly the session of the old
    // message is fetched.
    EXPECT_TRUE(awaitTask(third.encryption().restoreRoomKey(roomId, content.at("session_id").get<std::string>())));
    EXPECT_EQ(bodiesOf(third.client(), roomId), std::vector<std::string>{"Tin nhắn cũ"});
}

TEST_F(KeyBackupDevserverTest, ADeviceWithTheBackupKeyLoadsEverySessionOfARoom)
{
    Device first(server_.url(), user_);
    const std::string roomId = createEncryptedRoom(first.client());
    ASSERT_TRUE(first.knowsRoom(roomId));
    const std::string backupKey = awaitTask(first.encryption().createBackup());
    sendEncrypted(first.client(), roomId, "Phiên thứ nhất", "room-keys-txn-1");
    // Ends the room's current outgoing session, so the second message starts another one. Without
    // this both messages could share a session and the count below wouldn't be 2.
    first.encryption().machine().invalidateGroupSession(roomId);
    sendEncrypted(first.client(), roomId, "Phiên thứ hai", "room-keys-txn-2");
    awaitTask(first.encryption().sendOutgoingRequests());

    Device second(server_.url(), user_);
    ASSERT_TRUE(second.knowsRoom(roomId));
    useBackupSignedBy(second.encryption(), first.encryption().machine(), backupKey);
    // A room without backed up sessions gives 0 and no error.
    EXPECT_EQ(awaitTask(second.encryption().restoreRoomKeys("!other:localhost")), 0u);
    EXPECT_EQ(awaitTask(second.encryption().restoreRoomKeys(roomId)), 2u);
    // Newest first, as bodiesOf() reads the history backward; both bodies appear, so both sessions
    // were loaded.
    EXPECT_EQ(bodiesOf(second.client(), roomId), (std::vector<std::string>{"Phiên thứ hai", "Phiên thứ nhất"}));
}

TEST_F(KeyBackupDevserverTest, TheBackupAndItsKeySurviveARestartOfTheClient)
{
    BootstrapTestDevice first(server_.url(), user_, kBackupPassword);
    const std::string roomId = createEncryptedRoom(first.client());
    ASSERT_TRUE(first.knowsRoom(roomId));
    std::string backupKey = awaitTask(first.encryption().createBackup());
    // Taken before the restart, to compare with what the restarted client reads back from its
    // stores.
    const std::optional<std::string> version = first.encryption().machine().backupVersion();
    ASSERT_TRUE(version);

    first.restart();
    EXPECT_EQ(first.encryption().machine().backupVersion(), version);
    EXPECT_TRUE(first.encryption().hasBackupKey());
    // Our other devices asking for the secret still get the key.
    EXPECT_EQ(first.encryption().backupKeySecret(), crypto::encodeUnpaddedBase64(backupKey));
    // Sent after the restart, so its session can be in the backup only if the restarted client
    // went on uploading.
    const Json content = sendEncrypted(first.client(), roomId, "Sau khi khởi động lại", "restart-txn-1");
    const std::string sessionId = content.at("session_id").get<std::string>();
    awaitTask(first.encryption().sendOutgoingRequests());
    // Asks the server itself, under the version noted before the restart, instead of trusting the
    // client's own state.
    const Json backedUp = awaitTask(first.client().api()->getBackupKeys(*version, roomId));
    EXPECT_TRUE(backedUp.at("sessions").contains(sessionId)) << backedUp.dump();

    // A device that enabled the backup fetches a session with the stored key after its restart.
    BootstrapTestDevice second(server_.url(), user_, kBackupPassword);
    ASSERT_TRUE(second.knowsRoom(roomId));
    useBackupSignedBy(second.encryption(), first.encryption().machine(), backupKey);
    // The key was handed over before this restart and isn't given again, so the fetch below
    // depends on the stored one.
    second.restart();
    EXPECT_TRUE(second.encryption().hasBackupKey());
    EXPECT_TRUE(awaitTask(second.encryption().restoreRoomKey(roomId, sessionId)));
    EXPECT_EQ(bodiesOf(second.client(), roomId), std::vector<std::string>{"Sau khi khởi động lại"});
}

TEST_F(KeyBackupDevserverTest, AVersionReplacedOnTheServerIsDroppedAcrossARestart)
{
    BootstrapTestDevice device(server_.url(), user_, kBackupPassword);
    const std::string roomId = createEncryptedRoom(device.client());
    ASSERT_TRUE(device.knowsRoom(roomId));
    // The returned key isn't needed: the test is about the version being dropped, not about
    // restoring.
    awaitTask(device.encryption().createBackup());
    // Another device of ours replaces the backup with one of its own.
    Json replacement{{"algorithm", "m.megolm_backup.v1.curve25519-aes-sha2"},
                     {"auth_data", {{"public_key", crypto::PkDecryptionHolder::generate().publicKey()}}}};
    // Goes straight to the API, past the device's own encryption state, so the device still
    // believes in its old version until an upload is refused.
    awaitTask(device.client().api()->createBackupVersion(std::move(replacement)));

    // The next upload hears M_WRONG_ROOM_KEYS_VERSION.
    sendEncrypted(device.client(), roomId, "Sau khi thay bản sao lưu", "replaced-txn-1");
    awaitTask(device.encryption().sendOutgoingRequests());
    // The refused upload must clear the version and the key together; a key kept alone would
    // belong to a backup that is no longer current.
    EXPECT_FALSE(device.encryption().machine().backupVersion());
    EXPECT_FALSE(device.encryption().hasBackupKey());

    // The second pair of checks shows that the drop was stored too: a restart must not bring the
    // old version or key back.
    device.restart();
    EXPECT_FALSE(device.encryption().machine().backupVersion());
    EXPECT_FALSE(device.encryption().hasBackupKey());
}

// One account with two devices: the js-sdk peer's and ours, which share the
// account's secret storage and key backup.
class JsSdkKeyBackupInteropTest : public KeyBackupDevserverTest {
protected:
    // The peer is checked before the base SetUp runs, so a skipped test registers no account.
    void SetUp() override
    {
        if (const auto reason = tessaly::testing::peerUnavailable(PeerProgram::jsSdk))
            GTEST_SKIP() << *reason;
        KeyBackupDevserverTest::SetUp();
    }

    // Signs in with the same account as our device, which makes the two sides devices of one user.
    nlohmann::json peerLogin()
    {
        return peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                          {"user", user_}, {"password", kBackupPassword}});
    }

    // The process starts with the fixture, but it signs in when a test calls peerLogin(), which
    // lets a test choose a moment after the history was written.
    E2eePeer peer_{PeerProgram::jsSdk};
};

TEST_F(JsSdkKeyBackupInteropTest, OurNewDeviceRestoresThePeersBackupWithItsRecoveryKey)
{
    ASSERT_TRUE(ok(peerLogin()));
    const nlohmann::json room =
        peer_.run({{"command", "create_room"}, {"name", "Sao lưu"}, {"invite", nlohmann::json::array()}});
    ASSERT_TRUE(ok(room));
    const std::string roomId = room.at("room_id");
    ASSERT_TRUE(ok(peer_.run({{"command", "bootstrap_cross_signing"}, {"password", kBackupPassword}})));
    // The answer carries the recovery key, the one secret that our device is given later on.
    const nlohmann::json storage = peer_.run({{"command", "bootstrap_secret_storage"}});
    ASSERT_TRUE(ok(storage));
    ASSERT_TRUE(ok(peer_.run({{"command", "send"}, {"room_id", roomId}, {"body", "Tin nhắn của máy kia"}})));
    // Waits until the peer's session is on the server; restoring earlier could find an empty
    // backup and count 0 instead of 1.
    ASSERT_TRUE(ok(peer_.run({{"command", "await_backed_up"}, {"room_id", roomId}, {"timeout", testing::kAwaitCeilingSeconds}})));

    BootstrapTestDevice ours(server_.url(), user_, kBackupPassword);
    ASSERT_TRUE(ours.knowsRoom(roomId));
    SecurityRestore restore(ours.client());
    // The recovery key alone has to bring in the cross-signing keys, enable the backup and restore
    // the session of the peer's one message.
    const RestoreResult result = awaitTask(restore.withRecoveryKey(storage.at("recovery_key")));
    EXPECT_TRUE(result.crossSigningImported);
    EXPECT_TRUE(result.backupEnabled);
    EXPECT_EQ(result.restoredSessions, 1u);
    EXPECT_EQ(ours.decryptedBodies(roomId), std::vector<std::string>{"Tin nhắn của máy kia"});
}

TEST_F(JsSdkKeyBackupInteropTest, ANewPeerDeviceRestoresOurBackupWithOurRecoveryKey)
{
    BootstrapTestDevice ours(server_.url(), user_, kBackupPassword);
    const std::string roomId = createEncryptedRoom(ours.client());
    ASSERT_TRUE(ours.knowsRoom(roomId));
    ScriptedBootstrapHandler handler(ScriptedBootstrapHandler::Answers{});
    SecurityBootstrap bootstrap(ours.client());
    // Sets up our side's security and yields the recovery key; an empty result means there is
    // nothing to hand to the peer, so the test stops there.
    const std::optional<std::string> recoveryKey = awaitTask(bootstrap.run(handler));
    ASSERT_TRUE(recoveryKey);
    sendEncrypted(ours.client(), roomId, "Tin nhắn của máy này", "interop-backup-txn-1");
    // Uploads the session of the message just sent, which has to be in the backup before the peer
    // signs in.
    awaitTask(ours.encryption().sendOutgoingRequests());

    // Logged in only now, so the session can reach it through the backup alone.
    ASSERT_TRUE(ok(peerLogin()));
    const nlohmann::json restored = peer_.run({{"command", "restore_backup"}, {"recovery_key", *recoveryKey}});
    ASSERT_TRUE(ok(restored));
    // A missing count reads as 0 and fails. One message was sent in one session, so 1 is expected.
    EXPECT_EQ(restored.value("imported", 0), 1);
    EXPECT_TRUE(ok(peer_.run({{"command", "expect"}, {"room_id", roomId}, {"sender", *ours.client().userId()},
                              {"body", "Tin nhắn của máy này"}, {"timeout", testing::kAwaitCeilingSeconds}})));
}

} // namespace
} // namespace tessaly::platform::matrix
