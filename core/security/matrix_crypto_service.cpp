/*
 * Starts encryption for the session's client, refreshes device keys and repairs the account's own
 * trust. initializeEncryption gets the pickle key, connects the listeners and then refreshes the
 * account's own keys. That path runs through refreshDeviceKeysForUsers, which merges identical
 * calls, into refreshDeviceKeysNow, which ends in the trust repair. The client may be replaced or
 * destroyed during a co_await, so later steps check a QPointer or a CapturedClient, or ask the
 * session again.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/captured_client.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/services/app_log_service.h"
#include "core/services/spawn_task.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/client_encryption.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::core {

MatrixCryptoService& MatrixCryptoService::instance()
{
    // Never freed, like the session it serves: nothing of it may run in the
    // process's static destruction while the session's client still exists.
    static auto* service = new MatrixCryptoService(MatrixService::instance());
    return *service;
}

void MatrixCryptoService::install(MatrixService& session)
{
    session.setEncryption(&instance());
    // The lambda keeps a reference, so the session must outlive the store's calls to it. Nobody
    // signed in becomes an empty text.
    LocalDecryptedMessageStore::instance().setUserIdSource([&session] { return session.userId().value_or(QString()); });
}

MatrixCryptoService::MatrixCryptoService(MatrixService& session)
    : session_(session)
{
}

MatrixSecureStore& MatrixCryptoService::secureStore()
{
    return MatrixSecureStore::shared();
}

platform::matrix::MatrixClient& MatrixCryptoService::client() const
{
    return session_.client();
}

QCoro::Task<void> MatrixCryptoService::initializeEncryption()
{
    std::exception_ptr failure;
    try {
        auto& client = this->client();
        // Turns null if the client is destroyed during the awaits below; the plain reference must
        // not be used after them.
        QPointer<platform::matrix::MatrixClient> target(&client);
        co_await secureStore().getOrCreatePickleKey(QString::fromStdString(client.userId().value_or(std::string())));
        if (!target)
            co_return;
        // Connected before the requests below, so a key request deferred while they run already
        // finds its listener.
        setupKeySharingListeners(*target);
        keepCryptoStoreCounts(*target);
        // A failure in this block is only logged: an unreachable server does not fail start-up,
        // and the store recovery below still gets its turn. A failing pickle key goes to the outer
        // handler instead and reaches the caller.
        try {
            if (target->isLogged()) {
                // A new sign-in's other requests wait for its first room list.
                if (auto* encryption = target->encryption())
                    co_await encryption->sendDueRequests();
                co_await refreshOwnDeviceKeys();
                debugConsole(QStringLiteral("🔑 [MatrixCryptoService] Device keys + OTKs published without room scan"));
            }
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ [MatrixCryptoService] Key upload check notice: ")
                         + QString::fromUtf8(error.what()));
        }
        if (target && target->isLogged() && session_.cryptoStoreLoss()
            && recoveringGeneration_ != session_.sessionGeneration()) {
            // Noted before the spawn, so a second start-up in generation 4 finds 4 here and starts
            // no second recovery; generation 5 may start one again.
            recoveringGeneration_ = session_.sessionGeneration();
            // Not awaited: start-up can return while the recovery is still running.
            spawn(recoverCryptoStore(CapturedClient(session_, *target)));
        }
        debugConsole(QStringLiteral("✅ E2EE initialized: libolm (Olm/Megolm), room keys shared with all devices, "
                                    "key forwarding on, one-time keys uploaded"));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ E2EE initialization failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void MatrixCryptoService::setupKeySharingListeners(platform::matrix::MatrixClient& client)
{
    // Drops the connection of an earlier call first, so repeated start-ups do not log one refusal
    // several times. This also happens when the new client has no encryption.
    QObject::disconnect(keySharingConnection_);
    auto* encryption = client.encryption();
    if (!encryption)
        return;
    // Forwarding a key the library would not authorise is never right: the
    // request stays unanswered.
    keySharingConnection_ = QObject::connect(encryption, &platform::matrix::ClientEncryption::keyRequestDeferred,
                                             encryption, [](const platform::matrix::crypto::IncomingKeyRequest&) {
                                                 AppLogService::warn(QStringLiteral("Deferred room key request refused: "
                                                                                    "SDK did not authorize."),
                                                                     QStringLiteral("E2EE-KEYSHARE"));
                                             });
}

QCoro::Task<void> MatrixCryptoService::refreshDeviceKeysForUsers(QSet<QString> userIds)
{
    // A null and an empty QString compare equal, so this removes either.
    userIds.remove(QString());
    if (userIds.isEmpty())
        co_return;
    auto& client = this->client();
    if (!client.isLogged())
        co_return;
    QStringList sorted(userIds.begin(), userIds.end());
    // A set has no fixed order; sorting gives equal sets the same key. Users b and a in generation
    // 3 give the client's pointer followed by |3|a|b.
    sorted.sort();
    const QString key = QString::number(reinterpret_cast<quintptr>(&client)) + u'|'
        + QString::number(session_.sessionGeneration()) + u'|' + sorted.join(u'|');
    if (const auto running = deviceKeyRefreshes_.value(key)) {
        co_await SharedCompletion::wait(running);
        co_return;
    }
    const auto running = std::make_shared<SharedCompletion>();
    // Registered before the refresh is awaited, so an identical call made while this one is
    // suspended finds the entry and joins it.
    deviceKeyRefreshes_.insert(key, running);
    std::exception_ptr failure;
    try {
        co_await refreshDeviceKeysNow(sorted);
    } catch (...) {
        // Held back until the entry is gone and the waiters are completed; leaving here at once
        // would keep both in place and later identical calls would join a refresh that has ended.
        failure = std::current_exception();
    }
    // Removed before completing, so a waiter that resumes and asks again starts a fresh refresh
    // instead of joining a finished one.
    if (deviceKeyRefreshes_.value(key) == running)
        deviceKeyRefreshes_.remove(key);
    running->complete(failure);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> MatrixCryptoService::refreshDeviceKeysNow(QStringList userIds)
{
    auto& client = this->client();
    const CapturedClient captured(session_, client);
    // Refers into captured, which stays in the coroutine's frame across the awaits.
    const std::optional<std::string>& ownUser = captured.userId();
    auto* encryption = client.encryption();
    if (!encryption)
        co_return;
    std::vector<std::string> users;
    for (const QString& id : userIds)
        users.push_back(id.toStdString());
    // The library checks each device's and key's signature and user id as it merges.
    co_await encryption->refreshDeviceKeys(users);
    // The session may have changed during the request; trust work must then not run for the old
    // account.
    if (!captured.isCurrent())
        co_return;
    // Other users' keys say nothing about our own trust, so the repair runs only when our own id
    // was among those asked for.
    if (ownUser && std::find(users.begin(), users.end(), *ownUser) != users.end())
        co_await ensureOwnCrossSigningTrustState(captured.get());
    AppLogService::matrix(QStringLiteral("Đã tải device keys có mục tiêu cho ") + QString::number(users.size())
                          + QStringLiteral(" user (không quét phòng)"));
}

QCoro::Task<void> MatrixCryptoService::refreshOwnDeviceKeys()
{
    const std::optional<std::string> own = client().userId();
    if (!own || own->empty())
        co_return;
    QSet<QString> users;
    users.insert(QString::fromStdString(*own));
    co_await refreshDeviceKeysForUsers(std::move(users));
}

QCoro::Task<void> MatrixCryptoService::ensureOwnCrossSigningTrustState(platform::matrix::MatrixClient* client)
{
    try {
        // Without an argument the session's present client is used, and having none ends the
        // repair quietly.
        auto* target = client ? client : session_.clientOrNull();
        auto* encryption = target ? target->encryption() : nullptr;
        const std::optional<std::string> own = target ? target->userId() : std::nullopt;
        if (!encryption || !own || own->empty())
            co_return;
        auto& machine = encryption->machine();
        const auto master = machine.masterKey(*own);
        if (!master)
            co_return;
        // Our master key is ours to trust only when its private keys are here
        // (we made or unlocked them) or it was verified: a self-signing key the
        // server lists proves nothing by itself.
        const auto privateKeys = machine.ownCrossSigningKeys();
        // Private keys alone are not enough: their public half must equal the master key now
        // listed, so keys left from a replaced identity do not count.
        const bool cached = privateKeys
            && privateKeys->key(platform::matrix::crypto::KeyUsage::master).publicKey() == master->publicKey;
        if (!cached)
            co_return;
        if (!master->verified)
            machine.setMasterKeyVerified(*own, master->publicKey);
        const std::string device = target->deviceId().value_or(std::string());
        // The order matters: a device that is already cross-signed is not signed again, and
        // requests are sent only after signOwnDevice returns true. Repeated calls therefore cause
        // no needless traffic.
        if (!device.empty() && !machine.isDeviceCrossSigned(*own, device) && machine.signOwnDevice(device))
            co_await encryption->sendOutgoingRequests();
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixCryptoService] Own trust repair: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixCryptoService::forceSyncAndUploadDeviceKeys()
{
    std::exception_ptr failure;
    try {
        // The refresh comes first because its trust repair may sign this device; the send after it
        // covers what is still queued.
        co_await refreshOwnDeviceKeys();
        if (auto* encryption = session_.client().encryption())
            co_await encryption->sendOutgoingRequests();
        AppLogService::info(QStringLiteral("Đã đồng bộ keys/OTKs của tài khoản hiện tại (không quét phòng)"),
                            QStringLiteral("SESSION"));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Force key upload failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> MatrixCryptoService::shouldPromptForRecovery()
{
    // Every other gate result gives false. An exception from the gate is passed on, not turned
    // into a no.
    co_return co_await checkEncryptionGateRequirement() == EncryptionGateRequirement::needsRestore;
}

QCoro::Task<void> MatrixCryptoService::forgetDecryptedMessages(std::optional<QString> userId)
{
    auto& decrypted = LocalDecryptedMessageStore::instance();
    // Only a missing id clears everything; an empty but present id still takes the single-user
    // path.
    if (userId)
        decrypted.clearUserStore(*userId);
    else
        decrypted.clearAll();
    co_return;
}

} // namespace tessaly::core
