/*
 * Handles cross-signing identities: it reads users' published keys, decides which devices are
 * trusted, keeps our own private seeds, and signs our devices and other users' master keys.
 * Identities are read through the device list, while verification marks and sealed seeds are
 * written to the store. Signing first checks our private keys against the ones the server lists,
 * then queues an upload. A refused upload is queued again under its old request id until its
 * failure count reaches the limit; an accepted one marks the affected users as changed so that
 * their keys are fetched anew.
 */
#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/cross_signing_seeds.h"
#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/json_fields.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// A refused signature upload goes again with later rounds, this many times in all.
constexpr int kSignatureAttempts = 3;

// "<user> <key or device id>" of each refused signature, with the server's code.
std::string describeFailures(const Json& failures)
{
    // For {"u": {"D1": {"errcode": "E"}, "D2": {"errcode": "F"}}} the result is "u D1 (E), u D2
    // (F)". A user whose value is not an object is skipped, so a malformed answer still yields a
    // log line.
    std::string out;
    for (const auto& [userId, keys] : failures.items()) {
        if (!keys.is_object())
            continue;
        for (const auto& [keyId, failure] : keys.items())
            out += (out.empty() ? "" : ", ") + userId + " " + keyId + " (" + textOf(failure, "errcode") + ")";
    }
    return out;
}

} // namespace

CrossSigningIdentity CryptoMachine::crossSigningIdentity(const std::string& userId) const
{
    return identityOf(deviceList_->crossSigningKeys(userId));
}

std::optional<StoredCrossSigningKey> CryptoMachine::masterKey(const std::string& userId) const
{
    return crossSigningIdentity(userId).master;
}

// The caller names the public key that was verified. If the user's master key has been replaced
// since, the keys differ, nothing is marked and the result is false. Success also settles a
// pending identity change.
bool CryptoMachine::setMasterKeyVerified(const std::string& userId, const std::string& publicKey)
{
    std::optional<StoredCrossSigningKey> master = crossSigningIdentity(userId).master;
    if (!master || master->publicKey != publicKey)
        return false;
    master->verified = true;
    master->identityChanged = false;
    store_.saveCrossSigningKey(*master);
    return true;
}

bool CryptoMachine::identityChanged(const std::string& userId) const
{
    const std::optional<StoredCrossSigningKey> master = crossSigningIdentity(userId).master;
    return master && master->identityChanged;
}

// Clears the notice without verifying the new key. Our own identity is excluded: its change is
// settled by setMasterKeyVerified or setOwnCrossSigningKeys, not by a mere acknowledgement.
void CryptoMachine::acknowledgeIdentityChange(const std::string& userId)
{
    std::optional<StoredCrossSigningKey> master = crossSigningIdentity(userId).master;
    if (!master || !master->identityChanged || userId == options_.userId)
        return;
    master->identityChanged = false;
    store_.saveCrossSigningKey(*master);
}

std::vector<std::string> CryptoMachine::takeIdentityChanges()
{
    return deviceList_->takeIdentityChanges();
}

// Our master key counts only when it is verified and not blocked; a key that the server merely
// lists for us gives nothing.
std::optional<StoredCrossSigningKey> CryptoMachine::trustedOwnMasterKey() const
{
    std::optional<StoredCrossSigningKey> master = crossSigningIdentity(options_.userId).master;
    if (!master || !master->verified || master->blocked)
        return std::nullopt;
    return master;
}

// Our own identity is needed even for another user's device, because trust in that user's identity
// is judged from ours. For our own devices the same object serves as both.
bool CryptoMachine::isTrustedDevice(const StoredDevice& device) const
{
    const CrossSigningIdentity own = crossSigningIdentity(options_.userId);
    const TrustState trust =
        trustStateOf(device, device.userId == options_.userId ? own : crossSigningIdentity(device.userId), own);
    return trust == TrustState::verifiedLocally || trust == TrustState::crossSignedByVerifiedIdentity;
}

// Says only that the chain from master key to self-signing key to device holds. It does not ask
// whether the master key is verified; isDeviceTrusted answers that wider question.
bool CryptoMachine::isDeviceCrossSigned(const std::string& userId, const std::string& deviceId) const
{
    const std::optional<StoredDevice> device = deviceList_->device(userId, deviceId);
    const CrossSigningIdentity identity = crossSigningIdentity(userId);
    return device && identity.master && identity.selfSigning
        && crypto::isDeviceCrossSigned(*device, *identity.selfSigning, *identity.master);
}

bool CryptoMachine::isDeviceTrusted(const std::string& userId, const std::string& deviceId) const
{
    const std::optional<StoredDevice> device = deviceList_->device(userId, deviceId);
    return device && isTrustedDevice(*device);
}

// The user check matters because another user's device can be trusted as well, yet must not vouch
// for our backup.
bool CryptoMachine::isTrustedOwnDevice(const StoredDevice& device) const
{
    return device.userId == options_.userId && isTrustedDevice(device);
}

// Throws before anything is stored when the keys are another user's. Sealing also happens ahead of
// the transaction, so a failure there leaves the old seeds and master key in place.
void CryptoMachine::setOwnCrossSigningKeys(const CrossSigningKeys& keys)
{
    if (keys.userId() != options_.userId)
        throw std::invalid_argument("the cross-signing keys belong to another user");
    const StoredCrossSigningSeeds seeds = sealCrossSigningSeeds(keys, options_.pickleKey);
    const std::string& masterKey = keys.key(KeyUsage::master).publicKey();
    // Seeds and master key change together; otherwise a failure in between could leave new private
    // keys beside an old verified master key.
    store_.transaction([&] {
        store_.saveCrossSigningSeeds(seeds);
        std::optional<StoredCrossSigningKey> master;
        // With masters A and B and a self-signing key S stored, and B being set, A is deleted, B
        // is reused and S is left alone.
        for (const StoredCrossSigningKey& known : store_.crossSigningKeys(options_.userId)) {
            if (known.publicKey == masterKey)
                master = known;
            else if (hasUsage(known.key, KeyUsage::master))
                // We made or unlocked this one; the next keys/query says whether the server agrees.
                store_.deleteCrossSigningKey(options_.userId, known.publicKey);
        }
        // A record is built only when none is known. Reusing a known one keeps its other fields,
        // such as the blocked mark, which still makes trustedOwnMasterKey refuse it.
        if (!master)
            master = StoredCrossSigningKey{options_.userId, masterKey, keys.keyObject(KeyUsage::master)};
        master->verified = true;
        master->identityChanged = false;
        store_.saveCrossSigningKey(*master);
    });
    // Runs after the transaction, so nothing is marked when storing failed.
    deviceList_->markChanged({options_.userId});
}

// Opens the sealed seeds afresh on each call. No seeds and seeds that do not open look alike to
// the caller; only the second is logged.
std::optional<CrossSigningKeys> CryptoMachine::ownCrossSigningKeys() const
{
    const std::optional<StoredCrossSigningSeeds> seeds = store_.crossSigningSeeds();
    if (!seeds)
        return std::nullopt;
    try {
        return openCrossSigningSeeds(*seeds, options_.userId, options_.pickleKey);
    } catch (const std::exception&) {
        logLine(CryptoLogLevel::warning, "The stored cross-signing keys do not open with this pickle key");
        return std::nullopt;
    }
}

// Removes the private seeds only. The master key record and its verified mark stay, so trust in
// our devices is not withdrawn, but signing stops.
void CryptoMachine::forgetOwnCrossSigningKeys()
{
    store_.deleteCrossSigningSeeds();
}

// Signing with keys the server has replaced would yield signatures nobody can match to our current
// identity. So the master key must be known and equal, while the sub-key for this usage must be
// equal only if it is listed: same master and no self-signing key listed passes, a different
// self-signing key does not.
std::optional<CrossSigningKeys> CryptoMachine::signingKeysMatchingServer(KeyUsage usage) const
{
    std::optional<CrossSigningKeys> keys = ownCrossSigningKeys();
    if (!keys) {
        logLine(CryptoLogLevel::info, "This device holds no cross-signing private keys");
        return std::nullopt;
    }
    const CrossSigningIdentity server = crossSigningIdentity(options_.userId);
    // Refers into the local identity without copying, so that object must stay alive while this is
    // read.
    const std::optional<StoredCrossSigningKey>& reported = usage == KeyUsage::selfSigning   ? server.selfSigning
                                                           : usage == KeyUsage::userSigning ? server.userSigning
                                                                                            : server.master;
    const bool masterMatches = server.master && server.master->publicKey == keys->key(KeyUsage::master).publicKey();
    // A sub-key the server does not list yet may still be on its way up.
    const bool subKeyMatches = !reported || reported->publicKey == keys->key(usage).publicKey();
    if (!masterMatches || !subKeyMatches) {
        logLine(CryptoLogLevel::warning,
                "Our cross-signing private keys are not used: they do not match the keys the server lists for us");
        return std::nullopt;
    }
    return keys;
}

// True means the signature was queued, not that the server accepted it; signaturesUploaded learns
// that later.
bool CryptoMachine::signOwnDevice(const std::string& deviceId)
{
    const std::optional<CrossSigningKeys> keys = signingKeysMatchingServer(KeyUsage::selfSigning);
    if (!keys)
        return false;
    Json deviceKeys;
    // For this device the key object is built locally, so it can be signed even if the device list
    // does not hold it yet.
    if (deviceId == options_.deviceId) {
        deviceKeys = deviceKeysObject();
    } else if (const std::optional<StoredDevice> device = deviceList_->device(options_.userId, deviceId)) {
        deviceKeys = device->keys;
    } else {
        logLine(CryptoLogLevel::info, "Nothing signed: no device " + deviceId + " of ours is known");
        return false;
    }
    queueSignatures({nextRequestId(), OutgoingRequest::Kind::signaturesUpload, {}, keys->signOwnDevice(deviceKeys)},
                    {options_.userId});
    return true;
}

// Signs whatever master key is currently stored for the user and does not check its verified mark,
// so the caller must have verified it beforehand.
bool CryptoMachine::signUserIdentity(const std::string& userId)
{
    if (userId == options_.userId)
        return false; // our own master key is vouched for by our devices, not by our user-signing key
    const std::optional<CrossSigningKeys> keys = signingKeysMatchingServer(KeyUsage::userSigning);
    if (!keys)
        return false;
    const std::optional<StoredCrossSigningKey> theirs = crossSigningIdentity(userId).master;
    if (!theirs) {
        logLine(CryptoLogLevel::info, "Nothing signed: no master key of " + userId + " is known");
        return false;
    }
    queueSignatures({nextRequestId(), OutgoingRequest::Kind::signaturesUpload, {}, keys->signUser(theirs->key)},
                    {userId});
    return true;
}

void CryptoMachine::queueSignatures(OutgoingRequest request, std::vector<std::string> users)
{
    Pending::InFlight flight;
    // The kind is copied out before the request is moved from.
    flight.kind = request.kind;
    flight.users = std::move(users);
    flight.request = std::move(request);
    pending_->queued.push_back(std::move(flight));
}

void CryptoMachine::signaturesUploaded(const OutgoingRequest& request, const std::vector<std::string>& users,
                                       const Json& response)
{
    const Json& failures = objectOf(response, "failures");
    // One refused signature sends the whole request round again, including those the server took.
    if (!failures.empty()) {
        logLine(CryptoLogLevel::warning, "The server refused signatures: " + describeFailures(failures));
        signaturesFailed(request, users);
        return;
    }
    pending_->signatureFailures.erase(request.requestId);
    // Trust follows the server's copy of the signed keys.
    deviceList_->markChanged(users);
}

void CryptoMachine::signaturesFailed(const OutgoingRequest& request, const std::vector<std::string>& users)
{
    // The count starts at zero and is kept per request id. Failures one and two queue the request
    // again; the third reaches the limit, drops the count and gives up.
    if (++pending_->signatureFailures[request.requestId] >= kSignatureAttempts) {
        pending_->signatureFailures.erase(request.requestId);
        logLine(CryptoLogLevel::warning, "Gave up uploading signatures after " + std::to_string(kSignatureAttempts)
                                             + " failed attempts");
        return;
    }
    // The request keeps its id. A new one would start a new count and the retries would never end.
    queueSignatures(request, users);
}

} // namespace tessaly::platform::matrix::crypto
