/*
 * Turns a finished verification into signatures and, when the verified user is ourselves, into
 * requests for the secrets this device lacks. Each request id is remembered by secret name, and an
 * arriving secret is used only if it answers one of them. Cross-signing seeds gather until all
 * three are there and are then checked against the server and adopted together; the backup key is
 * used at once. Both imports are coroutines that outlive the call that starts them, so they check
 * that this object still exists after waiting, and they report their result by signal.
 */
#include "platform/matrix/verification_follow_up.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_log.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string_view>

namespace tessaly::platform::matrix {
namespace {

// The order matters: importCrossSigning passes the seeds to CrossSigningKeys by index, as master,
// self-signing and user-signing. The array's size is also the count at which keepSeed starts the
// import.
constexpr std::array<const char*, 3> kSeedNames = {crypto::kMasterKeySecretName, crypto::kSelfSigningKeySecretName,
                                                   crypto::kUserSigningKeySecretName};
constexpr std::string_view kKeyIdPrefix = "ed25519:";

bool isSeedName(const std::string& name)
{
    for (const char* seed : kSeedNames) {
        if (name == seed)
            return true;
    }
    return false;
}

} // namespace

VerificationFollowUp::VerificationFollowUp(std::shared_ptr<MatrixApi> api, ClientEncryption& encryption)
    : api_(std::move(api)), encryption_(encryption)
{
}

VerificationFollowUp::~VerificationFollowUp()
{
    // Seeds are left here when the object goes before the set of three was complete.
    for (auto& [name, seed] : seeds_)
        wipeString(seed);
}

void VerificationFollowUp::verified(const std::string& userId, const std::string& deviceId,
                                    const std::vector<std::string>& keyIds)
{
    crypto::CryptoMachine& machine = encryption_.machine();
    // Their master key counts only when the verification proved it (QR, or a SAS MAC).
    const std::optional<crypto::StoredCrossSigningKey> master = machine.masterKey(userId);
    // Key ids have the form "ed25519:" plus the key, so a master key with public part "abc" is
    // proved only if "ed25519:abc" is among the ids.
    const bool masterProved = master && std::find(keyIds.begin(), keyIds.end(),
                                                   std::string(kKeyIdPrefix) + master->publicKey) != keyIds.end();
    if (masterProved)
        machine.setMasterKeyVerified(userId, master->publicKey);
    // Our own devices get a device signature, whether or not the master key was proved. Another
    // user gets an identity signature, and only with a proved master key, because that key is what
    // gets signed.
    if (userId == machine.userId()) {
        if (!deviceId.empty())
            machine.signOwnDevice(deviceId);
        askForMissingSecrets();
    } else if (masterProved) {
        machine.signUserIdentity(userId);
    }
    // Comes last, after the steps above have given the machine its signatures and secret requests.
    encryption_.sendOutgoingRequests();
}

void VerificationFollowUp::askForMissingSecrets()
{
    if (!encryption_.machine().ownCrossSigningKeys()) {
        for (const char* name : kSeedNames)
            ask(name);
    }
    if (!encryption_.hasBackupKey())
        ask(kBackupKeySecretName);
}

void VerificationFollowUp::ask(const std::string& name)
{
    if (asked_.contains(name))
        return;
    // The entry stays until a matching answer arrives, so repeated calls do not ask twice. Once
    // answered, the name may be asked for again, for example after a damaged seed.
    asked_[name] = encryption_.machine().requestSecret(name);
}

void VerificationFollowUp::receiveSecret(const crypto::ReceivedSecret& secret)
{
    const auto asked = asked_.find(secret.name);
    // A secret nobody asked for, or one that answers another request, is dropped. As the entry is
    // erased before use, a second copy of the same answer ends here too.
    if (asked == asked_.end() || asked->second != secret.requestId)
        return;
    asked_.erase(asked);
    if (isSeedName(secret.name))
        keepSeed(secret);
    else if (secret.name == kBackupKeySecretName)
        restoreBackup(secret.secret);
}

void VerificationFollowUp::keepSeed(const crypto::ReceivedSecret& secret)
{
    std::string& kept = seeds_[secret.name];
    // The old value is wiped first because assigning may free its buffer with the seed still in
    // it. A repeated name replaces its seed and does not add to the count.
    wipeString(kept);
    kept = secret.secret;
    if (seeds_.size() == kSeedNames.size())
        importCrossSigning();
}

QCoro::Task<void> VerificationFollowUp::importCrossSigning()
{
    QPointer<VerificationFollowUp> self(this);
    std::shared_ptr<MatrixApi> api = api_;
    std::optional<crypto::CrossSigningKeys> keys;
    std::string refusal;
    try {
        keys.emplace(encryption_.machine().userId(), crypto::importSeed(seeds_.at(kSeedNames[0])),
                     crypto::importSeed(seeds_.at(kSeedNames[1])), crypto::importSeed(seeds_.at(kSeedNames[2])));
    } catch (const std::invalid_argument&) {
        refusal = "a cross-signing seed sent by our other device is damaged";
    }
    // Wiped before the first co_await, on success and on damage alike, so no seed stays in the map
    // while the server is queried. Clearing the map also lets a later set start from nothing.
    for (auto& [name, seed] : seeds_)
        wipeString(seed);
    seeds_.clear();
    std::exception_ptr failure;
    if (keys) {
        try {
            const ServerCrossSigning server = co_await queryOwnCrossSigning(api, keys->userId());
            if (!self)
                co_return;
            if (server.matches(*keys))
                co_await adoptOwnCrossSigningKeys(api, encryption_, std::move(*keys));
            else
                refusal = "the cross-signing keys sent are not the ones the server lists for this account";
        } catch (...) {
            // C++ allows no co_await in a handler, and this object may be gone by now, so the
            // exception is only kept here and is described after the check of self.
            failure = std::current_exception();
        }
    }
    if (!self)
        co_return;
    if (failure)
        refusal = describeException(failure);
    if (refusal.empty()) {
        Q_EMIT crossSigningImported();
        co_return;
    }
    MatrixLog::log(LogLevel::warning, "Cross-signing keys from another device were not taken: " + refusal);
    // The seeds are accepted or refused as one set, which is reported under the master key's name.
    Q_EMIT secretRefused(crypto::kMasterKeySecretName, refusal);
}

// The key is taken by value because the coroutine goes on after receiveSecret has returned; this
// copy is wiped as soon as it is decoded.
QCoro::Task<void> VerificationFollowUp::restoreBackup(std::string encodedKey)
{
    QPointer<VerificationFollowUp> self(this);
    QPointer<ClientEncryption> encryption(&encryption_);
    std::string privateKey = crypto::decodeBase64(encodedKey).value_or("");
    wipeString(encodedKey);
    const WipeOnExit wipe(privateKey);
    std::size_t restored = 0;
    std::exception_ptr failure;
    try {
        // Enabling first refuses a backup that no device we trust signed.
        co_await encryption->enableExistingBackup(privateKey);
        // The pointer is checked again, as the client's encryption may have been destroyed during
        // the wait.
        if (encryption)
            restored = co_await encryption->restoreFromBackup(privateKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        Q_EMIT backupRestored(restored);
        co_return;
    }
    const std::string reason = describeException(failure);
    MatrixLog::log(LogLevel::warning, "The backup key from another device was not taken: " + reason);
    Q_EMIT secretRefused(kBackupKeySecretName, reason);
}

} // namespace tessaly::platform::matrix
