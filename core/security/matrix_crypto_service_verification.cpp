/*
 * Carries a device verification through: device keys are refreshed beforehand, and once it is
 * done, what the library has to send goes out. For one of the user's own devices a background task
 * also asks for missing secrets, waits a limited time for the backup key, and loads the room keys.
 * The client can go or change during any wait, so it is held by QPointer and checked again
 * afterwards. `postVerificationSyncs_` keeps the same verification from starting that task twice
 * at once.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/key_verification.h"
#include "platform/matrix/verification_follow_up.h"
#include "platform/matrix/verification_manager.h"

#include <algorithm>

namespace tessaly::core {

using platform::matrix::ClientEncryption;
using platform::matrix::KeyVerification;
using platform::matrix::MatrixClient;
using platform::matrix::VerificationFollowUp;

namespace {

QCoro::Task<void> askForMissingSecrets(QPointer<MatrixClient> client)
{
    if (!client || !client->verificationFollowUp() || !client->encryption())
        co_return;
    // Must come before the send, which carries what has been asked for.
    client->verificationFollowUp()->askForMissingSecrets();
    co_await client->encryption()->sendOutgoingRequests();
}

// Completes once `settled` holds, checked after every sync and every backup
// report of the library's follow-up, or when the limit passed.
QCoro::Task<void> untilSettled(QPointer<MatrixClient> client, std::function<bool()> settled,
                               std::chrono::milliseconds limit)
{
    // Checked before connecting: if the condition already holds, no further signal might come to
    // end the wait.
    if (!client || settled())
        co_return;
    auto gate = std::make_shared<SharedCompletion>();
    // Captures a plain pointer, which is enough because the gate is also the context object: its
    // connections end with it.
    const auto check = [g = gate.get(), settled] {
        if (settled())
            g->complete();
    };
    std::vector<QMetaObject::Connection> connections{
        QObject::connect(client, &MatrixClient::synced, gate.get(), check),
        QObject::connect(client, &QObject::destroyed, gate.get(), [g = gate.get()] { g->complete(); }),
    };
    if (VerificationFollowUp* followUp = client->verificationFollowUp()) {
        connections.push_back(QObject::connect(followUp, &VerificationFollowUp::backupRestored, gate.get(), check));
        // A refusal only triggers another check. The wait goes on unless `settled` holds, as
        // another device may still answer.
        connections.push_back(QObject::connect(followUp, &VerificationFollowUp::secretRefused, gate.get(), check));
    }
    std::function<QCoro::Task<void>()> wait = [gate] { return SharedCompletion::wait(gate); };
    try {
        co_await awaitWithin(std::move(wait), limit);
    } catch (const TimeoutError&) {
        // The secret never came; what follows checks the key itself.
    }
    // Stops later signals from running a check for a wait that is over.
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}

} // namespace

// Returns the client only when its manager holds this very object under the id. Comparing
// addresses turns away a verification from an earlier session, even if the id is the same.
MatrixClient* MatrixCryptoService::clientOf(const KeyVerification& verification) const
{
    MatrixClient* client = session_.clientOrNull();
    if (!client || !client->isLogged() || !client->verification())
        return nullptr;
    return client->verification()->find(verification.id()) == &verification ? client : nullptr;
}

QCoro::Task<void> MatrixCryptoService::prepareVerificationKeys(KeyVerification& verification)
{
    MatrixClient* client = clientOf(verification);
    if (!client || client->userId().value_or("").empty())
        co_return;
    QPointer<MatrixClient> target(client);
    // A set, so verifying one's own device asks for one user, not the same one twice.
    QSet<QString> users{QString::fromStdString(*client->userId())};
    if (!verification.otherUserId().empty())
        users.insert(QString::fromStdString(verification.otherUserId()));
    try {
        co_await refreshDeviceKeysForUsers(std::move(users));
    } catch (...) {
        // The keys the library already holds serve.
    }
    // The client may have been destroyed during the refresh; a failed refresh alone does not
    // prevent this step.
    if (target)
        co_await ensureOwnCrossSigningTrustState(target);
}

QCoro::Task<void> MatrixCryptoService::finalizeQrVerification(KeyVerification& verification)
{
    MatrixClient* client = clientOf(verification);
    // Trust comes only from a finished verification; the library marked and
    // signed what it proved as it reached done.
    if (!client || verification.state() != platform::matrix::verification::VerificationState::done)
        co_return;
    const std::string ownUser = client->userId().value_or("");
    const std::string deviceId = verification.otherDeviceId();
    ClientEncryption* encryption = client->encryption();
    const auto devices = encryption->machine().devices(ownUser);
    // The secret sync needs one concrete device of the same user: an empty id, "*", or an id
    // missing from the own device records does not qualify.
    const bool ownDevice = !ownUser.empty() && verification.otherUserId() == ownUser && !deviceId.empty()
        && deviceId != "*"
        && std::any_of(devices.begin(), devices.end(), [&](const auto& device) { return device.deviceId == deviceId; });
    if (ownDevice) {
        // The client's address is part of the key, so equal ids under two clients do not block
        // each other. The device id stands in when the verification has no id.
        QString key = QString::number(reinterpret_cast<quintptr>(client)) + u'|';
        key += QString::fromStdString(verification.id().empty() ? deviceId : verification.id());
        if (!postVerificationSyncs_.contains(key)) {
            // Inserted before the task starts, since it may run at once and removes the key at its
            // end.
            postVerificationSyncs_.insert(key);
            spawn(runSecretSync(key, client));
        }
    }
    // Also reached after verifying another user, where no secret sync is started.
    QPointer<ClientEncryption> uploading(encryption);
    try {
        co_await uploading->sendOutgoingRequests();
    } catch (...) {
        // The next round sends them.
    }
}

QCoro::Task<void> MatrixCryptoService::runSecretSync(QString key, QPointer<MatrixClient> client)
{
    try {
        co_await syncSecretsAndBackupAfterVerification(client);
    } catch (...) {
        // Its only trace is its own log lines.
    }
    // Reached after success and failure alike; a key left behind would block a later sync for the
    // same verification.
    postVerificationSyncs_.remove(key);
}

QCoro::Task<void> MatrixCryptoService::syncSecretsAndBackupAfterVerification(QPointer<MatrixClient> client)
{
    // Asked again after the waits. The null check on the client comes first, so a destroyed one is
    // not dereferenced.
    const auto current = [this, client] {
        return client && session_.clientOrNull() == client && client->isLogged() && client->encryption();
    };
    if (!current())
        co_return;
    // Copied, so the limits stay the same for the whole run.
    const SecretSyncLimits limits = secretSyncLimits_;
    try {
        std::function<QCoro::Task<void>()> ask = [client] { return askForMissingSecrets(client); };
        co_await awaitWithin(std::move(ask), limits.request);
    } catch (...) {
        // The answers may still come.
    }
    // A session that has gone also counts as settled, which ends the wait early instead of using
    // up the limit.
    std::function<bool()> settled = [current, client] { return !current() || client->encryption()->hasBackupKey(); };
    co_await untilSettled(client, settled, limits.backupKey);
    if (!current())
        co_return;
    const bool found = client->encryption()->hasBackupKey();
    co_await ensureOwnCrossSigningTrustState(client);
    bool stored = false;
    try {
        // Room keys are loaded only if the backup key arrived here and secret storage holds it
        // too; a failed lookup counts as not stored.
        if (found && current())
            stored = co_await client->secretStorage().hasSecret(platform::matrix::kBackupKeySecretName);
    } catch (...) {
        stored = false;
    }
    if (!stored || !current())
        co_return;
    // Compared with `rooms_` after the waits, because the room service may go meanwhile and this
    // copy would then dangle.
    RoomKeyWork* rooms = rooms_;
    try {
        if (rooms)
            co_await rooms->beginAutomaticKeyRestore();
        // Throws instead of returning, so that the code after the handler still ends the restore
        // begun above.
        if (!current())
            throw std::runtime_error("the session changed");
        co_await loadAllRoomKeys(*client->encryption());
        if (rooms && rooms_ == rooms)
            rooms->reloadActiveTimelinesAfterKeyRestore();
        AppLogService::info(
            QStringLiteral("Đã tự động tải khoá phòng và làm mới timeline sau xác thực chéo thiết bị."),
            QStringLiteral("E2EE"));
    } catch (...) {
        AppLogService::warn(QStringLiteral("Tải khoá phòng sau xác thực chéo thiết bị cảnh báo: ")
                                + errorText(std::current_exception()),
                            QStringLiteral("E2EE"));
    }
    // A room service that went meanwhile has nothing left to resume.
    if (rooms && rooms_ == rooms)
        rooms->finishAutomaticKeyRestore();
}

} // namespace tessaly::core
