/*
 * Brings the account to the state a bootstrap record describes, for a fresh run and for a resumed
 * one alike. It compares with the server first, so that what an interrupted run already uploaded
 * is taken up and not made twice. The key description comes first, then the secrets encrypted to
 * that key, and the default key last.
 */
#include "platform/matrix/security_bootstrap_apply.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/security_bootstrap_session.h"

namespace tessaly::platform::matrix {
namespace {

QCoro::Task<void> ensureKeyDescription(ClientSecretStorage& storage, const UnfinishedBootstrap& made)
{
    const std::string keyId = made.key.keyId();
    const std::optional<nlohmann::ordered_json> stored = co_await storage.keyDescription(keyId);
    // Needs newKeyDescription to be set, which applyBootstrap() checks before calling. One already
    // stored by an earlier attempt is left as it is.
    if (!stored)
        co_await storage.writeKeyDescription(keyId, *made.newKeyDescription);
}

// A backup whose key the server already has is taken up again, else made.
QCoro::Task<void> ensureBackup(BootstrapSession& session, std::string privateKey, SecretStorageKey key)
{
    const WipeOnExit wipe(privateKey);
    // A coroutine cannot co_await inside a catch block, so the flag carries the outcome to the
    // createBackup() call below.
    bool enabled = false;
    try {
        co_await session.encryption().enableExistingBackup(privateKey);
        enabled = true;
    } catch (const KeyBackupError&) {
    } catch (const MatrixError& error) {
        // No backup on the server leads to a new one; other server errors end the step, as a
        // backup may well exist.
        if (!isNotFound(error))
            throw;
    }
    if (!enabled)
        co_await session.encryption().createBackup(privateKey);
    const std::string name = kBackupKeySecretName;
    co_await session.storage().storeSecret(name, crypto::encodeUnpaddedBase64(privateKey), key);
}

} // namespace

QCoro::Task<AppliedBootstrap> applyBootstrap(BootstrapSession& session, UnfinishedBootstrap made, UiaRequests* uia)
{
    const ServerCrossSigning server = co_await queryOwnCrossSigning(session.api(), session.userId());
    const bool uploadCrossSigning = made.crossSigning && !server.matches(*made.crossSigning);
    // Without a UIA stream the upload cannot be authorised, so nothing is written at all. If the
    // keys had already reached the server, uploadCrossSigning is false and the rest is finished.
    if (uploadCrossSigning && !uia)
        co_return AppliedBootstrap{};
    const bool newKey = made.newKeyDescription.has_value();
    if (newKey)
        co_await ensureKeyDescription(session.storage(), made);
    if (made.crossSigning) {
        if (uploadCrossSigning)
            co_await uploadCrossSigningKeys(session.api(), *uia, crossSigningUploadBody(*made.crossSigning));
        // The seeds are stored before the keys are moved away in the next call.
        co_await storeCrossSigningSeeds(session.storage(), *made.crossSigning, made.key);
        co_await adoptOwnCrossSigningKeys(session.api(), session.encryption(), std::move(*made.crossSigning));
    } else if (newKey) {
        // Kept keys go into the new storage when this device holds them.
        std::optional<crypto::CrossSigningKeys> held = session.encryption().machine().ownCrossSigningKeys();
        // Keys the server no longer lists are not carried into the new storage.
        if (held && server.matches(*held))
            co_await storeCrossSigningSeeds(session.storage(), *held, made.key);
    }
    if (made.backupKey)
        co_await ensureBackup(session, std::move(*made.backupKey), made.key);
    AppliedBootstrap applied{true, std::nullopt};
    if (newKey) {
        // Stopping anywhere before this leaves the previous default in place, and the record can
        // be applied again.
        co_await session.storage().setDefaultKey(made.key);
        applied.recoveryKey = made.key.recoveryKey();
    }
    co_return applied;
}

} // namespace tessaly::platform::matrix
