#include "crypto_machine_test_base.h"

#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/sqlite_crypto_store.h"

#include "platform/storage/sqlite_database.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using Trust = DecryptedRoomEvent::Trust;

// Carol's first device has read and sent in the room, asked for a key, keeps
// a key backup and her cross-signing keys; then she signs in again on the
// same app data, as a new device.
class NewDeviceOnOldStoreTest : public CryptoMachineTest {
protected:
    NewDeviceOnOldStoreTest()
    {
        server.sync(*carol);
        EXPECT_EQ(bodyOf(decrypt(*carol, before)), "before");
        server.sendText(*carol, kRoom, members, "from the first device");
        EXPECT_TRUE(carol->requestRoomKey(kRoom, kBob, notForCarol));
        EXPECT_TRUE(carol->enableBackup(backupVersion, carol->makeBackupAuthData(backupKey.publicKey()), &backupKey));
        // Made before the identity is here: only the first device signs it.
        signedByFirst = carol->makeBackupAuthData(backupKey.publicKey());
        const CrossSigningKeys keys = CrossSigningKeys::generate(kCarol);
        server.publishCrossSigningKeys(keys);
        carol->setOwnCrossSigningKeys(keys);
        server.send(*carol);
        firstCurve = carol->curve25519Key();
    }

    CryptoMachine& signInAgainAs(const std::string& userId, const std::string& deviceId)
    {
        carol = &server.signInOnStoreOf(*carol, userId, deviceId);
        return *carol;
    }

    CryptoMachine* carol = &server.signIn(kCarol, "CAROL1");
    const std::vector<std::string> members{kAlice, kCarol};
    const Json before = server.sendText(alice, kRoom, members, "before");
    const Json notForCarol = server.sendText(bob, kRoom, {kBob}, "not for Carol");
    PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
    const std::string backupVersion = server.createBackupVersion();
    std::string firstCurve;
    Json signedByFirst;
};

TEST_F(NewDeviceOnOldStoreTest, TheNewDeviceHasItsOwnIdentityAndKeepsWhatStaysValid)
{
    CryptoMachine& second = signInAgainAs(kCarol, "CAROL2");
    MemoryCryptoStore& store = server.memoryStore(second);

    // Its own identity, published under its own id.
    EXPECT_NE(second.curve25519Key(), firstCurve);
    const std::optional<StoredDevice> listed = checkedDevice(kCarol, "CAROL2", server.deviceKeys(kCarol, "CAROL2"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(ed25519Of(*listed), second.ed25519Key());
    EXPECT_EQ(store.accountOwner(), (AccountOwner{kCarol, "CAROL2"}));

    // What only the first device could use is gone.
    EXPECT_TRUE(store.olmSessions(alice.curve25519Key()).empty());
    EXPECT_FALSE(store.outboundGroupSession(kRoom));
    EXPECT_TRUE(store.keyRequests().empty());
    EXPECT_TRUE(second.requestRoomKey(kRoom, kBob, notForCarol));
    // The first device is one of her others now: no longer trusted for being this one.
    const std::optional<StoredDevice> first = store.device(kCarol, "CAROL1");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->verified);
    EXPECT_FALSE(second.backupAuthDataIsTrusted(signedByFirst));
    EXPECT_FALSE(second.isDeviceCrossSigned(kCarol, "CAROL2"));

    // The room keys and the replay index stay, and so do other users' devices,
    // the backup and the account's cross-signing keys.
    EXPECT_EQ(bodyOf(decrypt(second, before)), "before");
    try {
        second.decryptRoomEvent(kRoom, "$copy", kAlice, server.now, before);
        ADD_FAILURE() << "replay accepted on the new device";
    } catch (const DecryptionError& error) {
        EXPECT_EQ(error.kind(), DecryptionError::Kind::replayed);
    }
    EXPECT_FALSE(second.needsQuery({kAlice}));
    EXPECT_EQ(second.devices(kAlice).size(), 1u);
    EXPECT_EQ(second.backupVersion(), backupVersion);
    EXPECT_TRUE(second.backupPrivateKey());
    EXPECT_TRUE(second.ownCrossSigningKeys());

    // Messages go both ways with the new device.
    server.sync(alice);
    const Json after = server.sendText(alice, kRoom, members, "after");
    server.sync(second);
    EXPECT_EQ(bodyOf(decrypt(second, after)), "after");
    const Json reply = server.sendText(second, kRoom, members, "from the second device");
    server.sync(alice);
    const DecryptedRoomEvent read = decrypt(alice, reply, kCarol);
    EXPECT_EQ(bodyOf(read), "from the second device");
    EXPECT_EQ(read.senderCurve25519, second.curve25519Key());
    // Carol's identity has not signed the new device yet.
    EXPECT_EQ(read.trust, Trust::unsignedDevice);
}

TEST_F(NewDeviceOnOldStoreTest, AnotherUserKeepsNothingOfTheStore)
{
    CryptoMachine& dave = signInAgainAs("@dave:example.org", "DAVE1");
    MemoryCryptoStore& store = server.memoryStore(dave);

    EXPECT_NE(dave.curve25519Key(), firstCurve);
    EXPECT_EQ(store.accountOwner(), (AccountOwner{"@dave:example.org", "DAVE1"}));
    EXPECT_EQ(failure(dave, before), DecryptionError::Kind::missingSession);
    EXPECT_TRUE(store.devices(kCarol).empty());
    EXPECT_TRUE(store.devices(kAlice).empty());
    EXPECT_FALSE(dave.backupVersion());
    EXPECT_FALSE(dave.ownCrossSigningKeys());
}

// A crypto database of an older build names no owner; the device that opens
// it first keeps its account, as it did before.
TEST(CryptoStoreOwnerTest, AnOlderStoreBelongsToTheFirstDeviceToOpenIt)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("crypto.db").toStdString();
    const auto open = [](CryptoStore& store, const std::string& deviceId) {
        return std::make_unique<CryptoMachine>(
            store, CryptoMachineOptions{kCarol, deviceId, PickleKey(kPickleKey), std::nullopt, {}, {}, {}});
    };
    std::string curve;
    {
        SqliteCryptoStore store(path);
        curve = open(store, "CAROL1")->curve25519Key();
    }
    {
        SqliteDatabase db(path);
        db.exec("ALTER TABLE account DROP COLUMN owner_user_id; ALTER TABLE account DROP COLUMN owner_device_id;"
                "ALTER TABLE devices DROP COLUMN owner_confirmed; PRAGMA user_version=6;");
    }
    SqliteCryptoStore store(path);
    EXPECT_FALSE(store.accountOwner());
    EXPECT_EQ(open(store, "CAROL2")->curve25519Key(), curve);
    EXPECT_EQ(store.accountOwner(), (AccountOwner{kCarol, "CAROL2"}));
    EXPECT_EQ(open(store, "CAROL2")->curve25519Key(), curve);
    EXPECT_NE(open(store, "CAROL3")->curve25519Key(), curve);
}

// The sign-in that made the new device may have published its account from
// another store already: handed in with the session, that account is taken.
TEST(CryptoStoreOwnerTest, ANewDeviceKeepsTheAccountItsSignInHandsIn)
{
    const auto open = [](CryptoStore& store, const std::string& deviceId, std::optional<std::string> carried) {
        return std::make_unique<CryptoMachine>(
            store, CryptoMachineOptions{kCarol, deviceId, PickleKey(kPickleKey), std::move(carried), {}, {}, {}});
    };
    MemoryCryptoStore old;
    const std::string firstCurve = open(old, "CAROL1", std::nullopt)->curve25519Key();
    MemoryCryptoStore elsewhere;
    const auto published = open(elsewhere, "CAROL2", std::nullopt);

    const auto second = open(old, "CAROL2", published->accountPickle());
    EXPECT_EQ(second->curve25519Key(), published->curve25519Key());
    EXPECT_NE(second->curve25519Key(), firstCurve);
    EXPECT_EQ(old.accountOwner(), (AccountOwner{kCarol, "CAROL2"}));
    EXPECT_EQ(open(old, "CAROL2", std::nullopt)->curve25519Key(), published->curve25519Key()) << "kept in the store";
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
