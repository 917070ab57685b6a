/*
 * Keeps the server-side backup of room keys running: it signs and checks the backup's auth data,
 * turns the backup on and off, builds uploads and imports downloaded entries. The enabled backup
 * lives in two places, a stored record that may carry the sealed private key and an in-memory copy
 * of version and public key that the upload path reads. Uploads go one at a time:
 * backupUploadRequest raises an in-flight flag and backupUploadFailed lowers it. Imports decrypt
 * each entry on its own, so one bad entry is counted and the rest continue.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/backup_cipher.h"
#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/inbound_group_sessions.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/pickle_seal.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/pk_signing.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <algorithm>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// Sessions per room_keys/keys PUT.
constexpr std::size_t kBackupBatch = 100;

// What the sealed backup key is bound to, as secret storage binds it to the secret's name.
constexpr const char* kBackupKeySealName = "m.megolm_backup.v1";

// The server holds another backup by now, or none: uploads to that version can never succeed.
bool backupVersionGone(const std::string& errcode)
{
    return errcode == "M_WRONG_ROOM_KEYS_VERSION" || errcode == "M_NOT_FOUND";
}

// Yields an empty list when the field is absent or not an array, and drops elements that are not
// strings: ["a", 5, "b"] gives "a" and "b". Import uses it on decrypted data whose shape is not
// guaranteed.
std::vector<std::string> stringsOf(const Json& object, const char* name)
{
    std::vector<std::string> out;
    if (const auto list = object.find(name); list != object.end() && list->is_array())
        for (const Json& item : *list)
            if (item.is_string())
                out.push_back(item.get<std::string>());
    return out;
}

} // namespace

// The result always carries this device's signature; the master key's signature is added only when
// the cross-signing seeds are stored here and open with the pickle key.
Json CryptoMachine::makeBackupAuthData(const std::string& backupPublicKey) const
{
    // The crypto:: qualifier is needed: unqualified, the name would find this member function and
    // hide the free one.
    Json authData = crypto::makeBackupAuthData(backupPublicKey, *account_, options_.userId, options_.deviceId);
    // Signed by our identity too: a device that trusts it trusts the backup, also once this device is gone.
    if (const std::optional<CrossSigningKeys> keys = ownCrossSigningKeys()) {
        const PkSigning& master = keys->key(KeyUsage::master);
        signJson(authData, [&master](std::string_view message) { return master.sign(message); }, options_.userId,
                 master.publicKey());
    }
    return authData;
}

// One valid signature from a signer we accept is enough. They are tried in order: this device, our
// verified and unblocked master key, then our other devices that isTrustedOwnDevice accepts. A
// valid signature by an own device that is not trusted does not count.
bool CryptoMachine::backupAuthDataIsTrusted(const Json& authData) const
{
    if (backupAuthDataHasValidSignature(authData, options_.userId, options_.deviceId, ed25519Key()))
        return true;
    const std::optional<StoredCrossSigningKey> master = trustedOwnMasterKey();
    // The master key's public key is passed twice because it serves both as the id the signature
    // is filed under and as the key that checks it.
    if (master && backupAuthDataHasValidSignature(authData, options_.userId, master->publicKey, master->publicKey))
        return true;
    const std::vector<StoredDevice> own = deviceList_->devices(options_.userId);
    return std::any_of(own.begin(), own.end(), [&](const StoredDevice& device) {
        // This device was already tried above with its own key, so its entry in the device list is
        // skipped.
        return device.deviceId != options_.deviceId && isTrustedOwnDevice(device)
               && backupAuthDataHasValidSignature(authData, options_.userId, device.deviceId, ed25519Of(device));
    });
}

// Returns false and changes nothing when the version or public key is empty, the public key is
// unusable, or a given private key does not fit the auth data. decryptionKey may be null:
// uploading needs only the public key. Signatures are not checked here; a caller that needs that
// asks backupAuthDataIsTrusted first.
bool CryptoMachine::enableBackup(const std::string& version, const Json& authData,
                                 const PkDecryptionHolder* decryptionKey)
{
    const std::string publicKey = textOf(authData, "public_key");
    if (version.empty() || publicKey.empty() || (decryptionKey && !backupKeyMatchesAuthData(*decryptionKey, authData)))
        return false;
    try {
        // Built only to see whether the constructor accepts the key. Otherwise a malformed key
        // would be stored and fail later, when entries are encrypted.
        PkEncryptionHolder probe(publicKey);
    } catch (const std::exception&) {
        return false;
    }
    // Starts without a private key, so enabling version 4 without a key while version 3 is stored
    // with one leaves no private key in the record. A stored key is carried over only if version
    // and public key both match.
    StoredBackup record{version, publicKey, std::nullopt};
    if (decryptionKey) {
        const WipedString privateKey(decryptionKey->privateKey());
        record.privateKey = sealWithPickleKey(options_.pickleKey, kBackupKeySealName, privateKey.str());
    } else if (const std::optional<StoredBackup> stored = store_.enabledBackup();
               stored && stored->version == version && stored->publicKey == publicKey) {
        // Enabled again without the key: the one we hold still opens it.
        record.privateKey = stored->privateKey;
    }
    // The store is written first: if saving throws, the in-memory backup stays as it was and does
    // not run ahead of what a restart would restore.
    store_.saveEnabledBackup(record);
    pending_->backup = Pending::Backup{version, publicKey};
    return true;
}

// The stored record goes too, and with it the sealed private key, so backupPrivateKey returns
// nothing afterwards and restoreBackup finds nothing to restore.
void CryptoMachine::disableBackup()
{
    store_.deleteEnabledBackup();
    pending_->backup.reset();
}

// Brings the in-memory copy back from the store. The private key stays sealed in its record, as
// uploads do without it; with no stored backup, memory is left untouched.
void CryptoMachine::restoreBackup()
{
    if (const std::optional<StoredBackup> stored = store_.enabledBackup())
        pending_->backup = Pending::Backup{stored->version, stored->publicKey};
}

// Empty in three cases: no backup is enabled, it was enabled without its private key, or the
// sealed key does not open. Only the last is logged. The seal name must equal the one enableBackup
// used.
std::optional<std::string> CryptoMachine::backupPrivateKey() const
{
    const std::optional<StoredBackup> stored = store_.enabledBackup();
    if (!stored || !stored->privateKey)
        return std::nullopt;
    try {
        return openWithPickleKey(options_.pickleKey, kBackupKeySealName, *stored->privateKey);
    } catch (const std::exception&) {
        logLine(CryptoLogLevel::warning, "The stored backup key does not open with this pickle key");
        return std::nullopt;
    }
}

std::optional<std::string> CryptoMachine::backupVersion() const
{
    if (!pending_->backup)
        return std::nullopt;
    return pending_->backup->version;
}

// Needs an enabled backup, since it reads the public key from pending_ unchecked;
// backupUploadRequest tests that first. The index, count and verified flag stay readable outside
// the encrypted session_data.
Json CryptoMachine::backupEntry(const StoredInboundGroupSession& session)
{
    const Json roomKey{{"algorithm", megolmAlgorithm},
                       {"forwarding_curve25519_key_chain", session.forwardingChain},
                       {"sender_key", session.senderKey},
                       {"sender_claimed_keys", {{"ed25519", session.signingKey}}},
                       {"session_key", inbound_->exportSession(session.roomId, session.sessionId).value_or("")}};
    return {{"first_message_index", inbound_->firstKnownIndex(session.roomId, session.sessionId).value_or(0)},
            {"forwarded_count", session.forwardingChain.size()},
            // Only our own sessions are known to come from a device we trust.
            {"is_verified", !session.imported && session.senderKey == curve25519Key()},
            {"session_data", encryptBackupSessionData(pending_->backup->publicKey, roomKey)}};
}

// The sessions vector must arrive empty: it is filled with what the request contains, and its
// emptiness decides whether there is anything to send. With 250 sessions waiting, one request
// takes at most 100 and the others wait for later calls.
std::optional<OutgoingRequest> CryptoMachine::backupUploadRequest(std::vector<GroupSessionId>& sessions)
{
    if (!pending_->backup || pending_->backupInFlight)
        return std::nullopt;
    const std::string& version = pending_->backup->version;
    Json rooms = Json::object();
    for (const StoredInboundGroupSession& session : store_.inboundGroupSessionsToBackUp(version, kBackupBatch)) {
        rooms[session.roomId]["sessions"][session.sessionId] = backupEntry(session);
        sessions.push_back({session.roomId, session.sessionId});
    }
    if (sessions.empty())
        return std::nullopt;
    // Set only once a request really exists. Setting it before the empty check would block later
    // uploads with no answer coming to clear it.
    pending_->backupInFlight = true;
    return OutgoingRequest{nextRequestId(), OutgoingRequest::Kind::backupUpload, {}, {{"rooms", rooms}}, version};
}

void CryptoMachine::backupUploadFailed(const std::string& version, const std::string& errcode)
{
    // Any other failure: the next outgoingRequests builds the upload again from the store.
    pending_->backupInFlight = false;
    // The version must still be the current one. If version 3 is refused after version 4 was
    // enabled, the late answer must not switch version 4 off.
    if (backupVersionGone(errcode) && backupVersion() == version) {
        logLine(CryptoLogLevel::warning, "The server refuses room keys for backup version " + version
                                             + " (" + errcode + "); key backup is off until one is enabled again");
        disableBackup();
    }
}

// The ids given tell the shape of the answer: room and session mean a single entry, a room alone
// means an object with "sessions", and no room means one with "rooms". A session id without a room
// id is treated as the last case.
BackupImport CryptoMachine::importBackupKeys(const Json& answer, const PkDecryptionHolder& decryptionKey,
                                             const std::string& version, const std::string& roomId,
                                             const std::string& sessionId)
{
    BackupImport result;
    auto importRoom = [&](const std::string& room, const Json& roomAnswer) {
        for (const auto& [id, data] : objectOf(roomAnswer, "sessions").items())
            importBackedUpSession(room, id, data, decryptionKey, result);
    };
    if (!roomId.empty() && !sessionId.empty())
        importBackedUpSession(roomId, sessionId, answer, decryptionKey, result);
    else if (!roomId.empty())
        importRoom(roomId, answer);
    else
        for (const auto& [room, roomAnswer] : objectOf(answer, "rooms").items())
            importRoom(room, roomAnswer);
    if (result.failed > 0)
        logLine(CryptoLogLevel::warning,
                std::to_string(result.failed) + " backed-up room keys could not be decrypted or were unusable");
    // What came from the backup we upload to need not go back up; keys of
    // another version still must.
    if (pending_->backup && pending_->backup->version == version && !result.roomKeys.empty()) {
        std::vector<GroupSessionId> imported;
        // roomKeys lists only sessions that were newly added, so entries that failed or that the
        // store did not take are not marked as backed up.
        for (const RoomKeyArrival& key : result.roomKeys)
            imported.push_back({key.roomId, key.sessionId});
        store_.markInboundGroupSessionsBackedUp(version, imported);
    }
    return result;
}

// Three outcomes: added, counted as failed, or left uncounted because add did not take the
// session.
void CryptoMachine::importBackedUpSession(const std::string& roomId, const std::string& sessionId,
                                          const Json& keyBackupData, const PkDecryptionHolder& decryptionKey,
                                          BackupImport& result)
{
    try {
        const Json roomKey = decryptBackupSessionData(decryptionKey, objectOf(keyBackupData, "session_data"));
        const std::string senderKey = textOf(roomKey, "sender_key");
        if (textOf(roomKey, "algorithm") != megolmAlgorithm || senderKey.empty())
            throw std::invalid_argument("not a Megolm room key");
        InboundGroupSession session = InboundGroupSession::fromExport(textOf(roomKey, "session_key"));
        // The id the entry is filed under comes from the server, while the session's own id comes
        // from the key itself. Without this check a key could be stored under another session's
        // id.
        if (session.sessionId() != sessionId)
            throw std::invalid_argument("the key names another session");
        // Whoever holds the backup's public key, the server too, can write an entry, and
        // the backup's signature names who made the backup, not who wrote the entry: it
        // speaks for no device until that device sends the same ratchet over Olm.
        StoredInboundGroupSession record{roomId,
                                         sessionId,
                                         senderKey,
                                         textOf(objectOf(roomKey, "sender_claimed_keys"), "ed25519"),
                                         stringsOf(roomKey, "forwarding_curve25519_key_chain"),
                                         {},
                                         true};
        // A false return is not a failure: neither counter moves and no arrival is reported.
        if (!inbound_->add(std::move(record), std::move(session)))
            return;
    } catch (const std::exception&) {
        ++result.failed;
        return;
    }
    // Outside the try block, so an exception from reporting the arrival is not miscounted as an
    // undecryptable key.
    ++result.imported;
    CryptoSyncOutput arrivals;
    roomKeyArrived(roomId, sessionId, arrivals);
    result.roomKeys.push_back(arrivals.roomKeys.front());
}

} // namespace tessaly::platform::matrix::crypto
