/*
 * Drives the key backup of a CryptoMachine from end to end: uploading sessions, keeping the
 * enabled version across restarts, restoring on other devices and deciding whose backup data to
 * trust. In the usual path a message creates a session, enableBackup chooses a version,
 * server.send carries the uploads, and server.backupKeys returns what another device feeds to
 * importBackupKeys. Tests that need an upload to stay open or fail take it from outgoingRequests()
 * and answer with markRequestFailed. Versions enabled through the fixture share its one backupKey,
 * so they differ in id but not in key.
 */
#include "crypto_machine_test_base.h"

#include "platform/matrix/crypto/backup_cipher.h"
#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/megolm_sessions.h"
#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/unpadded_base64.h"

#include <functional>
#include <set>

namespace tessaly::platform::matrix::crypto::testing {
namespace {

// Leaves out other kinds of request a device may have pending, so the tests can count uploads
// exactly.
std::vector<OutgoingRequest> backupUploads(const std::vector<OutgoingRequest>& requests)
{
    std::vector<OutgoingRequest> out;
    for (const OutgoingRequest& request : requests)
        if (request.kind == OutgoingRequest::Kind::backupUpload)
            out.push_back(request);
    return out;
}

// "<room id>|<session id>" of each session in a room_keys/keys body.
std::vector<std::string> sessionsIn(const Json& body)
{
    // The room id is part of each string, so a session filed under the wrong room shows up as a
    // mismatch. Two rooms with one session each give two strings; a body without "rooms" throws.
    std::vector<std::string> out;
    for (const auto& [roomId, room] : body.at("rooms").items())
        for (const auto& [sessionId, data] : room.at("sessions").items())
            out.push_back(roomId + "|" + sessionId);
    return out;
}

class CryptoMachineBackupTest : public CryptoMachineTest {
protected:
    // A new backup version that the device uploads to.
    std::string enableBackup(CryptoMachine& device, const PkDecryptionHolder* key)
    {
        // Each call makes a new version on the server, even for a device that already has a
        // backup. With a null key the device gets the public key from the auth data and no private
        // key. EXPECT is used because ASSERT cannot leave a function that returns a value.
        const std::string version = server.createBackupVersion();
        EXPECT_TRUE(device.enableBackup(version, device.makeBackupAuthData(backupKey.publicKey()), key));
        return version;
    }
    std::string enableAliceBackup() { return enableBackup(alice, &backupKey); }

    // An encrypted message from one of Alice's devices that only her own devices read.
    Json writesToHerself(CryptoMachine& device, const std::string& roomId, const std::string& body)
    {
        // The room key is shared before encrypting, with Alice as the one recipient.
        server.shareRoomKey(device, roomId, {kAlice});
        return device.encryptRoomEvent(roomId, "m.room.message", Json{{"msgtype", "m.text"}, {"body", body}});
    }
    Json aliceWritesToHerself(const std::string& roomId, const std::string& body)
    {
        return writesToHerself(alice, roomId, body);
    }

    // A backup entry and an encrypted message of its session.
    struct Planted {
        // The two belong together through the session id: the message can be read once the entry
        // has been imported.
        Json entry;
        Json message;
    };
    // What the server can make: a session of its own whose backup entry names
    // the device's keys, and a message in it that claims to come from that device.
    Planted plantedSession(const CryptoMachine& device, const std::string& body)
    {
        OutboundGroupSession outbound = OutboundGroupSession::create();
        // Names the given device as sender through both of its public keys, although that device
        // never held this session. Exporting at index 0 covers the first message, which is the one
        // encrypted below.
        const Json roomKey{
            {"algorithm", megolmAlgorithm},
            {"forwarding_curve25519_key_chain", Json::array()},
            {"sender_key", device.curve25519Key()},
            {"sender_claimed_keys", {{"ed25519", device.ed25519Key()}}},
            {"session_key", InboundGroupSession::fromSessionKey(outbound.sessionKey()).exportAt(0)}};
        const Json payload{{"type", "m.room.message"},
                           {"content", {{"msgtype", "m.text"}, {"body", body}}},
                           {"room_id", kRoom}};
        Json message{{"algorithm", megolmAlgorithm},
                     {"sender_key", device.curve25519Key()},
                     {"ciphertext", outbound.encrypt(payload.dump())},
                     {"session_id", outbound.sessionId()},
                     {"device_id", device.deviceId()}};
        // Sealing the data takes just the backup's public key. "is_verified" is a claim by whoever
        // wrote the entry, and importing devices must not take it as proof.
        Json entry{{"first_message_index", 0},
                   {"forwarded_count", 0},
                   {"is_verified", true},
                   {"session_data", encryptBackupSessionData(backupKey.publicKey(), roomKey)}};
        return {std::move(entry), std::move(message)};
    }

    PkDecryptionHolder backupKey = PkDecryptionHolder::generate();
};

TEST_F(CryptoMachineBackupTest, UploadsSessionsInBatchesAndNeverTwice)
{
    // One session per room, created before the backup is enabled, so sessions from earlier must be
    // picked up too. With at most 100 in a request, 150 sessions need two uploads.
    for (int i = 0; i < 150; ++i)
        aliceWritesToHerself("!room" + std::to_string(i) + ":example.org", "hello");
    const std::string version = enableAliceBackup();

    const std::vector<OutgoingRequest> uploads = backupUploads(server.send(alice));
    ASSERT_EQ(uploads.size(), 2u);
    // A set keeps distinct pairs, so a size of 150 shows that no session was left out of the
    // batches.
    std::set<std::string> uploaded;
    for (const OutgoingRequest& upload : uploads) {
        EXPECT_EQ(upload.backupVersion, version);
        const std::vector<std::string> sessions = sessionsIn(upload.body);
        EXPECT_LE(sessions.size(), 100u);
        uploaded.insert(sessions.begin(), sessions.end());
    }
    EXPECT_EQ(uploaded.size(), 150u);
    // The first send also delivered the answers, after which the sessions count as backed up and
    // are not offered again.
    EXPECT_TRUE(backupUploads(server.send(alice)).empty());

    // Keys that arrive later go up on their own.
    const Json fromBob = server.sendText(bob, kRoom, {kAlice}, "hi");
    server.sync(alice);
    // The 150 older sessions stay out of this upload; it holds the one that came from Bob.
    const std::vector<OutgoingRequest> later = backupUploads(server.send(alice));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(sessionsIn(later.front().body), std::vector<std::string>{kRoom + "|" + sessionOf(fromBob)});
    const Json entry = later.front().body["rooms"][kRoom]["sessions"][sessionOf(fromBob)];
    EXPECT_EQ(entry.at("first_message_index"), 0);
    EXPECT_EQ(entry.at("forwarded_count"), 0);
    EXPECT_EQ(entry.at("is_verified"), false);
}

TEST_F(CryptoMachineBackupTest, FailedUploadGoesAgainAndANewVersionGetsEverything)
{
    aliceWritesToHerself(kRoom, "hello");
    const std::string first = enableAliceBackup();
    // Takes the request without passing it to the server, so the test can report a failure for it.
    std::vector<OutgoingRequest> uploads = backupUploads(alice.outgoingRequests());
    ASSERT_EQ(uploads.size(), 1u);
    // A failure without an error code leaves the backup enabled and the session still due, so the
    // next send has it again.
    alice.markRequestFailed(uploads.front().requestId);
    ASSERT_EQ(backupUploads(server.send(alice)).size(), 1u);
    EXPECT_EQ(sessionsIn(server.backupKeys(first)).size(), 1u);

    // What has been uploaded is tracked per version: the session already stored under the first
    // one goes up again for the second.
    const std::string second = enableAliceBackup();
    uploads = backupUploads(server.send(alice));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().backupVersion, second);

    alice.disableBackup();
    EXPECT_FALSE(alice.backupVersion());
    // Creates a new session that would be due for upload if the backup were still on.
    aliceWritesToHerself("!other:example.org", "more");
    EXPECT_TRUE(backupUploads(server.send(alice)).empty());
}

TEST_F(CryptoMachineBackupTest, ARestartedMachineKeepsUploadingToTheSameVersion)
{
    // Runs against both stores, since the enabled version, its key and the record of uploaded
    // sessions must all come back from storage.
    for (const StoreKind kind : {StoreKind::memory, StoreKind::sqlite}) {
        const std::string deviceId = kind == StoreKind::memory ? "MEMORY" : "SQLITE";
        SCOPED_TRACE(deviceId);
        // A pointer, because restart returns the machine to use from then on and a reference could
        // not be pointed at it.
        CryptoMachine* device = &server.signIn(kAlice, deviceId, kind);
        const std::string version = enableBackup(*device, &backupKey);
        writesToHerself(*device, kRoom, "before");
        ASSERT_EQ(backupUploads(server.send(*device)).size(), 1u);

        device = &server.restart(kAlice, deviceId);
        EXPECT_EQ(device->backupVersion(), version);
        EXPECT_EQ(device->backupPrivateKey(), backupKey.privateKey());
        // What went up before stays up; a new session follows it into the same version.
        EXPECT_TRUE(backupUploads(server.send(*device)).empty());
        const Json after = writesToHerself(*device, "!later:example.org", "after");
        const std::vector<OutgoingRequest> uploads = backupUploads(server.send(*device));
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads.front().backupVersion, version);
        EXPECT_EQ(sessionsIn(uploads.front().body), std::vector<std::string>{"!later:example.org|" + sessionOf(after)});
        // The session from before the restart and the one after it, both under the same version.
        EXPECT_EQ(sessionsIn(server.backupKeys(version)).size(), 2u);
    }
}

TEST_F(CryptoMachineBackupTest, TheStoredKeyIsSealedAndOpensOnlyWithItsPickleKey)
{
    CryptoMachine* device = &server.signIn(kAlice, "ALICE2");
    const std::string version = enableBackup(*device, &backupKey);
    MemoryCryptoStore& store = server.memoryStore(*device);
    const std::optional<StoredBackup> stored = store.enabledBackup();
    // Both optionals are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(stored && stored->privateKey);
    EXPECT_EQ(stored->version, version);
    EXPECT_EQ(stored->publicKey, backupKey.publicKey());
    const std::string rawKey = backupKey.privateKey();
    // The key must not appear in the stored text as raw bytes or in base64.
    EXPECT_EQ(stored->privateKey->find(rawKey), std::string::npos);
    EXPECT_EQ(stored->privateKey->find(encodeUnpaddedBase64(rawKey)), std::string::npos);

    // The same record in a store whose account came back under another pickle key.
    store.clear();
    // The backup record alone goes back into the cleared store, so it meets a machine with a
    // different pickle key.
    store.saveEnabledBackup(*stored);
    device = &server.restart(kAlice, "ALICE2", "another pickle key");
    // The version survives without the private key, since uploading needs just the public one. The
    // key that cannot be opened is reported as absent instead of failing the restart.
    EXPECT_EQ(device->backupVersion(), version);
    EXPECT_FALSE(device->backupPrivateKey());
}

TEST_F(CryptoMachineBackupTest, EnablingWithoutTheKeyKeepsItOnlyForTheSameBackupAndDisablingForgetsAll)
{
    CryptoMachine* device = &server.signIn(kAlice, "ALICE2", StoreKind::sqlite);
    const std::string first = enableBackup(*device, &backupKey);
    const Json authData = device->makeBackupAuthData(backupKey.publicKey());
    // Same version and same public key but no private key given: the one already held must stay.
    ASSERT_TRUE(device->enableBackup(first, authData));
    EXPECT_EQ(device->backupPrivateKey(), backupKey.privateKey());
    // The public key is the same as before, yet the version is new, so the private key held for
    // the first one must not carry over.
    const std::string second = enableBackup(*device, nullptr);
    EXPECT_EQ(device->backupVersion(), second);
    EXPECT_FALSE(device->backupPrivateKey());

    // Hands the key over again, so that disabling has both a version and a key to forget.
    ASSERT_TRUE(device->enableBackup(second, authData, &backupKey));
    device->disableBackup();
    // Asking after a restart shows that the disabling reached the store and not just memory.
    device = &server.restart(kAlice, "ALICE2");
    EXPECT_FALSE(device->backupVersion());
    EXPECT_FALSE(device->backupPrivateKey());
    writesToHerself(*device, kRoom, "not backed up");
    EXPECT_TRUE(backupUploads(server.send(*device)).empty());
}

TEST_F(CryptoMachineBackupTest, AVersionTheServerNoLongerTakesIsDroppedForGood)
{
    struct Case {
        const char* errcode;
        bool dropped;
    };
    const std::vector<Case> cases{
        {"M_WRONG_ROOM_KEYS_VERSION", true},
        {"M_NOT_FOUND", true},
        {"M_LIMIT_EXCEEDED", false},
        {"", false}, // no answer at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errcode);
        // The index comes from the element's address, giving "DEVICE0" to "DEVICE3". This works
        // because c refers into the vector; a copy would have an unrelated address.
        const std::string deviceId = "DEVICE" + std::to_string(&c - cases.data());
        CryptoMachine* device = &server.signIn(kAlice, deviceId, StoreKind::sqlite);
        const std::string version = enableBackup(*device, &backupKey);
        writesToHerself(*device, kRoom, "hello");
        const std::vector<OutgoingRequest> uploads = backupUploads(device->outgoingRequests());
        ASSERT_EQ(uploads.size(), 1u);
        device->markRequestFailed(uploads.front().requestId, c.errcode);

        // The check comes after a restart, so a dropped version must be gone from the store as
        // well, and a kept one must still be there.
        device = &server.restart(kAlice, deviceId);
        EXPECT_EQ(device->backupVersion(), c.dropped ? std::nullopt : std::optional(version));
        EXPECT_EQ(device->backupPrivateKey().has_value(), !c.dropped);
        // With the version kept, the refused session is still due and goes up once more; with it
        // dropped there is nowhere to upload to.
        EXPECT_EQ(backupUploads(server.send(*device)).size(), c.dropped ? 0u : 1u);
    }

    // A refusal of the version we left meanwhile leaves the new one alone.
    aliceWritesToHerself(kRoom, "hello");
    const std::string old = enableAliceBackup();
    const std::vector<OutgoingRequest> uploads = backupUploads(alice.outgoingRequests());
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().backupVersion, old);
    // Switches versions while the upload for the old one is still unanswered.
    const std::string current = enableAliceBackup();
    // The late refusal has to be matched with the version its request was made for. Applied to
    // whatever is enabled now, it would switch off a good backup.
    alice.markRequestFailed(uploads.front().requestId, "M_WRONG_ROOM_KEYS_VERSION");
    EXPECT_EQ(alice.backupVersion(), current);
    const std::vector<OutgoingRequest> again = backupUploads(server.send(alice));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front().backupVersion, current);
}

TEST_F(CryptoMachineBackupTest, SecondDeviceRestoresHistoryFromEachAnswerShape)
{
    const Json message = aliceWritesToHerself(kRoom, "from the past");
    const std::string session = sessionOf(message);
    const std::string version = enableAliceBackup();
    server.send(alice);
    // The full answer for all rooms; the narrower shapes below are cut out of it.
    const Json all = server.backupKeys(version);

    struct Case {
        const char* name;
        Json answer;
        std::string roomId;
        std::string sessionId;
    };
    // The narrower answers no longer contain the ids of the levels above them, so those ids are
    // passed beside the answer.
    const std::vector<Case> cases{
        {"all rooms", all, "", ""},
        {"one room", all["rooms"][kRoom], kRoom, ""},
        {"one session", all["rooms"][kRoom]["sessions"][session], kRoom, session},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string deviceId = std::string("RESTORE") + std::to_string(&c - cases.data());
        CryptoMachine& restored = server.signIn(kAlice, deviceId);
        // Shows that the new device cannot read the message yet, so the later success must come
        // from the import.
        EXPECT_EQ(failure(restored, message), DecryptionError::Kind::missingSession);

        // Rebuilt from the private key bytes, as a device would do that received the key from
        // elsewhere.
        const PkDecryptionHolder key = PkDecryptionHolder::fromPrivateKey(backupKey.privateKey());
        const BackupImport result = restored.importBackupKeys(c.answer, key, version, c.roomId, c.sessionId);
        EXPECT_EQ(result.imported, 1u);
        EXPECT_EQ(result.failed, 0u);
        EXPECT_EQ(result.roomKeys, (std::vector<RoomKeyArrival>{{kRoom, session}}));
        const DecryptedRoomEvent event = decrypt(restored, message);
        EXPECT_EQ(bodyOf(event), "from the past");
        // The sender key comes out of the backup and names Alice's first device, but that does not
        // make the message verified.
        EXPECT_EQ(event.senderCurve25519, alice.curve25519Key());
        EXPECT_NE(event.trust, DecryptedRoomEvent::Trust::verified);
        // Held already: nothing new.
        EXPECT_EQ(restored.importBackupKeys(c.answer, key, version, c.roomId, c.sessionId).imported, 0u);
    }
}

// Anyone holding the backup's public key, the server too, writes entries
// like these; the backup's signature says nothing of who wrote them.
TEST_F(CryptoMachineBackupTest, BackedUpSessionsVouchForNoDeviceWhoeverWroteThem)
{
    const Json fromBob = server.sendText(bob, kRoom, {kAlice}, "backed up");
    server.sync(alice);
    const std::string version = enableAliceBackup();
    server.send(alice);
    // The entry exactly as Alice uploaded it for Bob's session, used as the honest case and as the
    // base for the altered one.
    const Json genuine = server.backupKeys(version)["rooms"][kRoom]["sessions"][sessionOf(fromBob)];
    // Bob's session, claimed by another signing key.
    Json roomKey = decryptBackupSessionData(backupKey, genuine.at("session_data"));
    // The session key itself is unchanged, so the message still decrypts; what is false is the
    // claimed signing key, now Alice's instead of Bob's.
    roomKey["sender_claimed_keys"]["ed25519"] = alice.ed25519Key();
    Json misclaimed = genuine;
    misclaimed["session_data"] = encryptBackupSessionData(backupKey.publicKey(), roomKey);

    const struct {
        const char* name;
        // A function and not a ready value, because the last case names the restored device, which
        // is not created until the loop runs.
        std::function<Planted(const CryptoMachine& restored)> entry;
        std::string sender;
    } cases[] = {
        {"Bob's genuine session", [&](const CryptoMachine&) { return Planted{genuine, fromBob}; }, kBob},
        {"claimed key of no such device", [&](const CryptoMachine&) { return Planted{misclaimed, fromBob}; }, kBob},
        {"the server's session naming Bob's verified device",
         [&](const CryptoMachine&) { return plantedSession(bob, "planted as Bob"); }, kBob},
        {"the server's session naming this very device",
         [&](const CryptoMachine& restored) { return plantedSession(restored, "planted as ourselves"); }, kAlice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, since a session that is already held would not count as
        // imported again.
        CryptoMachine& restored = server.signIn(kAlice, std::string("RESTORE") + std::to_string(&c - cases));
        // Bob is tracked and the requests are sent first, so that BOB1 is known by the time it is
        // marked verified. His verified device is the strongest ground for trust the entries could
        // try to borrow.
        restored.updateTrackedUsers({kBob});
        server.send(restored);
        restored.setDeviceVerified(kBob, "BOB1", true);
        const Planted planted = c.entry(restored);
        const std::string session = sessionOf(planted.message);
        ASSERT_EQ(restored.importBackupKeys(planted.entry, backupKey, version, kRoom, session).imported, 1u);
        const DecryptedRoomEvent event = decrypt(restored, planted.message, c.sender);
        // The message decrypts in all four cases, but a session from a backup is not tied to its
        // claimed sender, so even the genuine one stays unauthenticated.
        EXPECT_EQ(event.trust, DecryptedRoomEvent::Trust::unauthenticated);
    }
}

TEST_F(CryptoMachineBackupTest, TheSendersOwnCopyOverOlmAuthenticatesARestoredSession)
{
    const Json before = server.sendText(bob, kRoom, {kAlice}, "before");
    server.sync(alice);
    const std::string version = enableAliceBackup();
    server.send(alice);
    const std::string session = sessionOf(before);
    // Fetched once before the loop, so both cases restore the same entry, which begins at index 0.
    const Json entry = server.backupKeys(version)["rooms"][kRoom]["sessions"][session];

    using Trust = DecryptedRoomEvent::Trust;
    const struct {
        const char* name;
        bool bobVerified;
        Trust trust;
    } cases[] = {
        {"verified sender", true, Trust::verified},
        {"unverified sender", false, Trust::unverified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CryptoMachine& restored = server.signIn(kAlice, std::string("RESTORE") + std::to_string(&c - cases));
        restored.updateTrackedUsers({kBob});
        server.send(restored);
        restored.setDeviceVerified(kBob, "BOB1", c.bobVerified);
        ASSERT_EQ(restored.importBackupKeys(entry, backupKey, version, kRoom, session).imported, 1u);
        // Bob's verification makes no difference as long as the session is known from the backup
        // alone.
        EXPECT_EQ(decrypt(restored, before, kBob).trust, Trust::unauthenticated);

        // Bob's next message shares the same session with the new device, from a later index.
        server.sync(bob);
        const Json after = server.sendText(bob, kRoom, {kAlice}, "after");
        // Guards the scenario: if Bob had started a new session, the two copies would have nothing
        // to do with each other and the checks below would test something else.
        ASSERT_EQ(sessionOf(after), session);
        server.sync(restored);
        // Bob's copy starts at index 1 or later, because "before" used index 0. The device must
        // keep the earlier start from the backup and take the sender's authentication from Bob's
        // copy; replacing one with the other would lose the old message or the trust.
        EXPECT_EQ(restored.firstKnownIndex(kRoom, session), 0u);
        const DecryptedRoomEvent early = decrypt(restored, before, kBob);
        EXPECT_EQ(bodyOf(early), "before");
        // The older message gains trust as well, at the level that Bob's device has in this case.
        EXPECT_EQ(early.trust, c.trust);
        EXPECT_EQ(decrypt(restored, after, kBob).trust, c.trust);
    }
}

TEST_F(CryptoMachineBackupTest, KeysRestoredFromAnotherVersionStillGoUpToTheOneInUse)
{
    const Json message = aliceWritesToHerself(kRoom, "kept twice");
    const std::string old = enableAliceBackup();
    server.send(alice);
    const Json answer = server.backupKeys(old);
    const PkDecryptionHolder key = PkDecryptionHolder::fromPrivateKey(backupKey.privateKey());

    // Restored from the version this device uploads to: already there.
    CryptoMachine& same = server.signIn(kAlice, "ALICE2");
    ASSERT_TRUE(same.enableBackup(old, same.makeBackupAuthData(backupKey.publicKey()), &key));
    // The third argument names the version the entries came from. It equals the enabled one here,
    // so the session counts as uploaded already.
    ASSERT_EQ(same.importBackupKeys(answer, key, old).imported, 1u);
    EXPECT_TRUE(backupUploads(same.outgoingRequests()).empty());

    // Restored from an older version: the one in use still needs it.
    CryptoMachine& moved = server.signIn(kAlice, "ALICE3");
    const std::string current = enableBackup(moved, &backupKey);
    // The same entries, but imported from a version other than the enabled one, so they are still
    // missing there and must be uploaded.
    ASSERT_EQ(moved.importBackupKeys(answer, key, old).imported, 1u);
    const std::vector<OutgoingRequest> uploads = backupUploads(moved.outgoingRequests());
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().backupVersion, current);
    EXPECT_EQ(sessionsIn(uploads.front().body), std::vector<std::string>{std::string(kRoom) + "|" + sessionOf(message)});
}

TEST_F(CryptoMachineBackupTest, WrongKeyImportsNothingAndIsNotEnabled)
{
    const Json message = aliceWritesToHerself(kRoom, "secret");
    const std::string version = enableAliceBackup();
    server.send(alice);
    const PkDecryptionHolder wrong = PkDecryptionHolder::generate();

    CryptoMachine& second = server.signIn(kAlice, "ALICE2");
    // An entry that cannot be decrypted is counted as failed and reported in the result, and no
    // session is added.
    const BackupImport result = second.importBackupKeys(server.backupKeys(version), wrong, version);
    EXPECT_EQ(result.imported, 0u);
    EXPECT_EQ(result.failed, 1u);
    EXPECT_TRUE(result.roomKeys.empty());
    EXPECT_EQ(failure(second, message), DecryptionError::Kind::missingSession);

    // The private key offered does not belong to the public key in the auth data. Accepting it
    // would leave a device that uploads entries it cannot read back.
    EXPECT_FALSE(second.enableBackup(version, alice.makeBackupAuthData(backupKey.publicKey()), &wrong));
    EXPECT_FALSE(second.enableBackup(version, Json{{"public_key", "not a key"}}));
    // Neither refused attempt may leave a version behind.
    EXPECT_FALSE(second.backupVersion());
}

TEST_F(CryptoMachineBackupTest, TrustsAuthDataOnlyWithAGoodSignatureOfATrustedOwnDevice)
{
    CryptoMachine& second = server.signIn(kAlice, "ALICE2");
    // Alice's first device learns of the second.
    server.sync(alice);
    server.send(alice);
    // Alice has to know the second device before its signature can be judged and before it can be
    // marked verified.
    ASSERT_EQ(alice.devices(kAlice).size(), 2u);
    const Json ownSigned = alice.makeBackupAuthData(backupKey.publicKey());
    const Json bySecond = second.makeBackupAuthData(backupKey.publicKey());
    Json otherKey = ownSigned;
    // Changes the signed public key but leaves the signature, as if someone had put their own key
    // in its place.
    otherKey["public_key"] = PkDecryptionHolder::generate().publicKey();
    Json brokenSignature = ownSigned;
    // A reference into the JSON, so the next line alters the copy in place while the signed
    // content stays the same.
    std::string& signature = brokenSignature["signatures"][kAlice]["ed25519:ALICE1"].get_ref<std::string&>();
    signature[0] = signature[0] == 'A' ? 'B' : 'A';

    EXPECT_TRUE(alice.backupAuthDataIsTrusted(ownSigned));
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(otherKey));
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(brokenSignature));
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(bob.makeBackupAuthData(backupKey.publicKey())));
    // The signature is good, but ALICE2 is not verified yet. The auth data stays the same in the
    // checks below; only the flags on the device change, and the answer follows them.
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(bySecond));
    alice.setDeviceVerified(kAlice, "ALICE2", true);
    EXPECT_TRUE(alice.backupAuthDataIsTrusted(bySecond));
    // The verification is not withdrawn first, so this also shows that a block outweighs it.
    alice.setDeviceBlocked(kAlice, "ALICE2", true);
    EXPECT_FALSE(alice.backupAuthDataIsTrusted(bySecond));
}

// Once the first device is gone its signature vouches for nothing: the
// account's identity, held by every device that unlocked it, still does.
TEST_F(CryptoMachineBackupTest, ABackupMadeWithTheIdentityHereIsTrustedByAnotherDeviceHoldingIt)
{
    const CrossSigningKeys keys = CrossSigningKeys::generate(kAlice);
    server.publishCrossSigningKeys(keys);
    // The identity must be set before the auth data is made, because the master key's signature is
    // added at that point.
    alice.setOwnCrossSigningKeys(keys);
    const Json authData = alice.makeBackupAuthData(backupKey.publicKey());
    EXPECT_TRUE(authData["signatures"][kAlice].contains("ed25519:" + keys.key(KeyUsage::master).publicKey()));
    EXPECT_TRUE(alice.backupAuthDataIsTrusted(authData));

    CryptoMachine& second = server.signIn(kAlice, "ALICE2");
    // The second device has not verified ALICE1 and does not hold the identity yet, so neither
    // signature counts for it.
    EXPECT_FALSE(second.backupAuthDataIsTrusted(authData));
    // With the same keys held here, the master signature is enough, and ALICE1 need not be
    // verified.
    second.setOwnCrossSigningKeys(keys);
    EXPECT_TRUE(second.backupAuthDataIsTrusted(authData));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto::testing
