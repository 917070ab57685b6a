/*
 * Drives cross-signing through CryptoMachine against the in-memory homeserver: signing own devices
 * and other users' master keys, refusing to sign, retrying uploads, keeping the private keys and
 * judging signed backup data. Most tests start with bootstrap(alice), whose returned key set is
 * what later assertions compare with. A sign call queues an upload, the server merges the
 * signature into its own copy of the key, and the answer to the next key query brings that copy
 * into the store. Trust is therefore judged on what came back from the server, not on what was
 * signed locally.
 */
#include "own_devices_test_base.h"

#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/signed_json.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using RequestKind = OutgoingRequest::Kind;

// Returns a copy of the first stored key that has the usage, or nullopt when there is none.
// Changing the copy does nothing until it is saved back to the store, and callers that dereference
// the result directly need the key to have been queried before.
std::optional<StoredCrossSigningKey> keyWithUsage(CryptoStore& store, const std::string& userId, KeyUsage usage)
{
    for (const StoredCrossSigningKey& key : store.crossSigningKeys(userId))
        if (hasUsage(key.key, usage))
            return key;
    return std::nullopt;
}

class CrossSigningTest : public OwnDevicesTest {};

TEST_F(CrossSigningTest, SignsOwnDevicesAndTrustFollowsTheServersCopy)
{
    const CrossSigningKeys keys = bootstrap(alice);
    const PkSigning& selfSigning = keys.key(KeyUsage::selfSigning);
    // Each call queues an upload of its own, which is why two requests are expected rather than
    // one merged body.
    ASSERT_TRUE(alice.signOwnDevice("ALICE2"));
    ASSERT_TRUE(alice.signOwnDevice("ALICE1"));

    // Taken by hand instead of through server.send(), so that the bodies can be inspected before
    // they are answered and the follow-up query can be seen separately.
    const std::vector<OutgoingRequest> uploads = ofKind(alice.outgoingRequests(), RequestKind::signaturesUpload);
    ASSERT_EQ(uploads.size(), 2u);
    for (const OutgoingRequest& upload : uploads) {
        // The item proxy is a temporary: bind the key and value, not the proxy.
        const auto first = upload.body.at(kAlice).begin();
        const std::string deviceId = first.key();
        const auto& object = first.value();
        SCOPED_TRACE(deviceId);
        EXPECT_TRUE(signedBy(object, kAlice, selfSigning));
        // The fake server merges signatures without comparing the rest of the object, so an upload
        // that signed different keys would go unnoticed without this check.
        EXPECT_EQ(object.at("keys"), server.deviceKeys(kAlice, deviceId).at("keys"));
        // Only the new signature goes up.
        EXPECT_EQ(object.at("signatures").size(), 1u);
        alice.markRequestAsSent(upload.requestId, server.answer(alice, upload));
    }

    // Accepted signatures make our own keys outdated: the next query brings them back signed.
    const std::vector<OutgoingRequest> queries = ofKind(alice.outgoingRequests(), RequestKind::keysQuery);
    // No sync has run since the uploads, so the server's own change notice is still waiting there.
    // This query comes from the machine's handling of the two accepted answers, and both together
    // cause just one.
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_TRUE(queries[0].body.at("device_keys").contains(kAlice));
    alice.markRequestAsSent(queries[0].requestId, server.answer(alice, queries[0]));
    const CrossSigningIdentity own{keyWithUsage(server.memoryStore(alice), kAlice, KeyUsage::master),
                                   keyWithUsage(server.memoryStore(alice), kAlice, KeyUsage::selfSigning),
                                   keyWithUsage(server.memoryStore(alice), kAlice, KeyUsage::userSigning)};
    for (const StoredDevice& device : alice.devices(kAlice)) {
        SCOPED_TRACE(device.deviceId);
        EXPECT_TRUE(signedBy(device.keys, kAlice, selfSigning));
    }
    StoredDevice secondDevice = *server.memoryStore(alice).device(kAlice, "ALICE2");
    // The device must not be verified locally, or the trust state below could come from that flag
    // instead of from the signature chain.
    ASSERT_FALSE(secondDevice.verified);
    // The device belongs to our own account, so the same identity serves both as its owner's and
    // as ours.
    EXPECT_EQ(trustStateOf(secondDevice, own, own), TrustState::crossSignedByVerifiedIdentity);
}

TEST_F(CrossSigningTest, SignsAnotherUsersMasterKeyWithTheUserSigningKey)
{
    const CrossSigningKeys keys = bootstrap(alice);
    const CrossSigningKeys bobs = CrossSigningKeys::generate(kBob);
    server.publishCrossSigningKeys(bobs);
    // Bob's master key has to be in Alice's store before it can be signed, so he is tracked and
    // queried after his keys are published.
    alice.updateTrackedUsers({kBob});
    server.send(alice);

    ASSERT_TRUE(alice.signUserIdentity(kBob));
    // send() runs until the machine has no more requests, so this one call carries the upload and
    // also the query that follows it. The store read further down already holds the signed copy.
    const std::vector<OutgoingRequest> uploads = ofKind(server.send(alice), RequestKind::signaturesUpload);
    ASSERT_EQ(uploads.size(), 1u);
    const std::string bobsMaster = bobs.key(KeyUsage::master).publicKey();
    // A master key is addressed by its public key, in the place where a device upload has the
    // device id.
    EXPECT_TRUE(signedBy(uploads[0].body.at(kBob).at(bobsMaster), kAlice, keys.key(KeyUsage::userSigning)));

    // The server's copy, queried again, makes Bob verified through our keys.
    MemoryCryptoStore& store = server.memoryStore(alice);
    EXPECT_TRUE(isUserVerified(*keyWithUsage(store, kBob, KeyUsage::master),
                               *keyWithUsage(store, kAlice, KeyUsage::userSigning),
                               *keyWithUsage(store, kAlice, KeyUsage::master)));
}

TEST_F(CrossSigningTest, QueuesNothingItCannotSign)
{
    // Asks the machine anew on each call and marks nothing as sent, so a queued upload stays
    // pending between the checks.
    const auto nothingQueued = [&] { return ofKind(alice.outgoingRequests(), RequestKind::signaturesUpload).empty(); };
    EXPECT_FALSE(alice.signOwnDevice("ALICE2")) << "no private keys yet";
    EXPECT_TRUE(nothingQueued());

    bootstrap(alice);
    server.publishCrossSigningKeys(CrossSigningKeys::generate(kCarol));
    // Bob is queried along with Carol, so his refusal below rests on an answer without a master
    // key, not on keys that were never asked for.
    alice.updateTrackedUsers({kCarol, kBob});
    server.send(alice);
    EXPECT_FALSE(alice.signOwnDevice("UNKNOWN"));
    EXPECT_FALSE(alice.signUserIdentity(kBob)) << "Bob has no master key";
    EXPECT_FALSE(alice.signUserIdentity(kAlice)) << "our own master key is not signed with the user-signing key";
    EXPECT_TRUE(nothingQueued());
    EXPECT_TRUE(alice.signUserIdentity(kCarol));
    EXPECT_FALSE(nothingQueued());

    // Carol's signature is still pending at this point. Forgetting the keys has to drop it too, so
    // the last check covers both that upload and the refused call before it.
    alice.forgetOwnCrossSigningKeys();
    EXPECT_FALSE(alice.ownCrossSigningKeys());
    EXPECT_FALSE(alice.signOwnDevice("ALICE2"));
    EXPECT_TRUE(nothingQueued());
}

TEST_F(CrossSigningTest, KeysThatNoLongerMatchTheServerAreNotUsed)
{
    const CrossSigningKeys kept = bootstrap(alice);
    // Another device made new keys meanwhile.
    server.publishCrossSigningKeys(CrossSigningKeys::generate(kAlice));
    // The sync delivers the change notice and the send fetches the new public keys. Without both,
    // the machine would still take its private keys for the current ones.
    server.sync(alice);
    server.send(alice);

    EXPECT_FALSE(alice.signOwnDevice("ALICE2"));
    EXPECT_TRUE(ofKind(alice.outgoingRequests(), RequestKind::signaturesUpload).empty());
    // Still held, for the caller to replace.
    ASSERT_TRUE(alice.ownCrossSigningKeys());
    EXPECT_EQ(alice.ownCrossSigningKeys()->key(KeyUsage::master).publicKey(),
              kept.key(KeyUsage::master).publicKey());
}

TEST_F(CrossSigningTest, AFailedUploadGoesAgainTwiceThenIsDropped)
{
    bootstrap(alice);
    ASSERT_TRUE(alice.signOwnDevice("ALICE2"));
    // Has the shape of the server's answer to a signature upload: failures by user id, then by key
    // id. The request itself succeeds, so the machine has to look inside the answer to notice the
    // refusal.
    const Json refusal{{"failures", {{kAlice, {{"ALICE2", {{"errcode", "M_INVALID_SIGNATURE"}}}}}}}};
    std::string requestId;
    // Attempt 1 fails outright, attempts 2 and 3 are answered with a refusal. Both kinds count
    // towards the same limit, so nothing is left after the third.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::vector<OutgoingRequest> uploads = ofKind(alice.outgoingRequests(), RequestKind::signaturesUpload);
        ASSERT_EQ(uploads.size(), 1u);
        if (attempt == 1) {
            requestId = uploads[0].requestId;
            alice.markRequestFailed(requestId);
        } else {
            // The same id shows that the queued request is being repeated, not replaced by a new
            // one.
            EXPECT_EQ(uploads[0].requestId, requestId);
            alice.markRequestAsSent(requestId, refusal);
        }
    }
    EXPECT_TRUE(ofKind(alice.outgoingRequests(), RequestKind::signaturesUpload).empty());
    // A refusal is no reason to query again.
    EXPECT_FALSE(alice.needsQuery({kAlice}));
}

TEST_F(CrossSigningTest, PrivateKeysAreStoredSealedAndSurviveARestart)
{
    const CrossSigningKeys keys = bootstrap(alice);
    const std::optional<StoredCrossSigningSeeds> sealed = server.memoryStore(alice).crossSigningSeeds();
    ASSERT_TRUE(sealed);
    // Looks for each private key in every sealed field, nine pairs in all, so a key that leaked
    // into another key's field is found too. Both the exported form and the seed itself are
    // searched for.
    for (const KeyUsage usage : {KeyUsage::master, KeyUsage::selfSigning, KeyUsage::userSigning})
        for (const std::string* field : {&sealed->master, &sealed->selfSigning, &sealed->userSigning}) {
            EXPECT_EQ(field->find(exportSeed(keys.key(usage))), std::string::npos);
            EXPECT_EQ(field->find(keys.key(usage).seed()), std::string::npos);
        }

    CryptoMachine& onDisk = server.signIn(kAlice, "ALICE3", StoreKind::sqlite);
    server.sync(onDisk);
    server.send(onDisk);
    onDisk.setOwnCrossSigningKeys(keys);
    // Destroys the machine behind onDisk, so that reference must not be used from here on. The
    // SQLite store is closed and opened again as well, which means the keys below were read from
    // the file.
    CryptoMachine& reopened = server.restart(kAlice, "ALICE3");
    const std::optional<CrossSigningKeys> loaded = reopened.ownCrossSigningKeys();
    ASSERT_TRUE(loaded);
    for (const KeyUsage usage : {KeyUsage::master, KeyUsage::selfSigning, KeyUsage::userSigning})
        EXPECT_EQ(loaded->key(usage).publicKey(), keys.key(usage).publicKey()) << usageName(usage);
    EXPECT_TRUE(reopened.signOwnDevice("ALICE1"));

    // The master key stayed verified: what it signs is trusted.
    PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
    Json authData{{"public_key", backupKey.publicKey()}};
    signJsonWith(keys.key(KeyUsage::master), kAlice, authData);
    EXPECT_TRUE(reopened.backupAuthDataIsTrusted(authData));
}

TEST_F(CrossSigningTest, BackupSignedByOurMasterKeyIsTrustedOnlyWhileThatKeyIs)
{
    const CrossSigningKeys keys = bootstrap(alice);
    const PkSigning& master = keys.key(KeyUsage::master);
    const PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
    Json signedData{{"public_key", backupKey.publicKey()}};
    signJsonWith(master, kAlice, signedData);
    // The copy keeps the signature while the signed public key changes, so the two no longer fit
    // together.
    Json altered = signedData;
    altered["public_key"] = PkDecryptionHolder::generate().publicKey();
    Json forged{{"public_key", backupKey.publicKey()}};
    // Names the real master key but carries a signature by a random one. The right side of the
    // assignment is evaluated first, so the signed text has no signatures member yet.
    forged["signatures"][kAlice]["ed25519:" + master.publicKey()] =
        PkSigning::generate().sign(canonicalJson(forged));

    // Alice's first device made the keys, so her master key is verified there.
    EXPECT_TRUE(alice.backupAuthDataIsTrusted(signedData));
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(altered));
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(forged));

    // Her second device knows the master key only from the server.
    server.sync(second);
    server.send(second);
    MemoryCryptoStore& store = server.memoryStore(second);
    StoredCrossSigningKey known = *keyWithUsage(store, kAlice, KeyUsage::master);
    // The signature is valid, but this device has not verified the master key, and that alone is
    // enough to refuse.
    EXPECT_FALSE(second.backupAuthDataIsTrusted(signedData));
    known.verified = true;
    store.saveCrossSigningKey(known);
    EXPECT_TRUE(second.backupAuthDataIsTrusted(signedData));
    EXPECT_FALSE(second.backupAuthDataIsTrusted(forged));
    // The verified flag stays set, so the refusal that follows shows that blocking outweighs it.
    known.blocked = true;
    store.saveCrossSigningKey(known);
    EXPECT_FALSE(second.backupAuthDataIsTrusted(signedData));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
