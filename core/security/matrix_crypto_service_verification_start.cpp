/*
 * Asks another device of the signed-in user to verify itself, keeping one running attempt per
 * client, session generation, user and device. startDeviceVerification joins the entry it finds in
 * verificationStarts_, or inserts a new one and launches runVerificationStart, then waits for that
 * entry to complete. runVerificationStart hands the steps to runDeviceVerificationStart as
 * callbacks, keeps the result or the failure, removes the entry and completes it. Questions about
 * verifications under way go to a VerificationTracking object created on first use, and
 * hasActiveVerification adds the attempts still in the map.
 */
#include "core/matrix/matrix_service.h"
#include "core/security/captured_client.h"
#include "core/security/device_verification_start.h"
#include "core/security/matrix_crypto_service.h"
#include "core/security/verification_tracking.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/verification_manager.h"

#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

using platform::matrix::KeyVerification;
using platform::matrix::MatrixClient;
using Verification = QPointer<KeyVerification>;
using Failure = DeviceVerificationStartFailure;

// Two clients alive at the same time cannot share an address, so its decimal form tells them apart
// inside a map key.
QString clientIdentity(const MatrixClient& client)
{
    return QString::number(reinterpret_cast<quintptr>(&client));
}

// The target's keys when they are known and not blocked.
std::optional<platform::matrix::crypto::StoredDevice> targetOf(const QPointer<MatrixClient>& client,
                                                               const std::string& userId,
                                                               const std::string& deviceId)
{
    // The QPointer reads as null once the client is destroyed, which can happen while a coroutine
    // is suspended.
    platform::matrix::ClientEncryption* encryption = client ? client->encryption() : nullptr;
    if (!encryption)
        return std::nullopt;
    for (const auto& device : encryption->machine().devices(userId))
        if (device.deviceId == deviceId && !device.blocked && !platform::matrix::crypto::curve25519Of(device).empty())
            return device;
    return std::nullopt;
}

// The parameters are taken by value so that they live in the coroutine frame and outlast the
// lambda that made the call.
QCoro::Task<bool> ensureOlmSession(QPointer<MatrixClient> client, std::string userId, std::string deviceId)
{
    if (!targetOf(client, userId, deviceId))
        co_return false;
    co_return co_await client->encryption()->ensureOlmSession(userId, deviceId);
}

QCoro::Task<Verification> requestOwnDevice(QPointer<MatrixClient> client, std::string deviceId)
{
    if (!client || !client->verification())
        throw std::runtime_error("verification is not running for this client");
    // Wrapped at once, so that a later deletion of the object reads as null instead of leaving a
    // dangling pointer.
    KeyVerification* created = co_await client->verification()->requestOwnDevices(deviceId);
    co_return Verification(created);
}

} // namespace

// Shared by the caller that starts an attempt and those that join it. On success verification is
// filled in before done completes.
struct MatrixCryptoService::VerificationStart {
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    Verification verification;
};

QCoro::Task<Verification> MatrixCryptoService::startDeviceVerification(QString deviceId)
{
    MatrixClient& current = client();
    const std::optional<std::string> ownDevice = current.deviceId();
    // This runs inside a coroutine, so the exception reaches the caller when the task is awaited,
    // not at the call.
    if (!current.userId() || deviceId.isEmpty() || (ownDevice && deviceId == QString::fromStdString(*ownDevice)))
        throw DeviceVerificationStartException(Failure::targetUnavailable);
    const QString key = verificationClientPrefix(current) + deviceId;
    std::shared_ptr<VerificationStart> start = verificationStarts_.value(key);
    if (!start) {
        start = std::make_shared<VerificationStart>();
        // Inserted before the run begins, because a QCoro task starts at once and may finish
        // without suspending. Inserted afterwards, a finished entry would stay in the map and
        // later calls would join it.
        verificationStarts_.insert(key, start);
        runVerificationStart(key, start, &current, deviceId);
    }
    co_await SharedCompletion::wait(start->done);
    // Returned from a local: co_return may move from its operand, and every joiner reads it.
    Verification verification = start->verification;
    co_return verification;
}

QCoro::Task<void> MatrixCryptoService::runVerificationStart(QString key, std::shared_ptr<VerificationStart> start,
                                                            QPointer<MatrixClient> client, QString deviceId)
{
    // Dereferenced without a test: startDeviceVerification has already refused a client that has
    // no user id.
    const std::string userId = *client->userId();
    const std::string device = deviceId.toStdString();
    // Built before the first suspension, so it captures the client and session the attempt began
    // with.
    const CapturedClient captured(session_, *client);

    DeviceVerificationStartOps<Verification> ops;
    ops.userId = QString::fromStdString(userId);
    ops.deviceId = deviceId;
    ops.deadline = verificationStartDeadline_;
    ops.isCurrent = [captured] { return captured.isCurrent(); };
    ops.refreshKeys = [this, ownUser = ops.userId] { return refreshDeviceKeysForUsers({ownUser}); };
    ops.hasTarget = [client, userId, device] { return targetOf(client, userId, device).has_value(); };
    ops.ensureOlmSession = [client, userId, device] { return ensureOlmSession(client, userId, device); };
    ops.sendRequest = [client, device] { return requestOwnDevice(client, device); };
    ops.transactionIdOf = [](const Verification& verification) -> std::optional<QString> {
        if (!verification || verification->id().empty())
            return std::nullopt;
        return QString::fromStdString(verification->id());
    };
    ops.cancel = [](const Verification& verification) {
        if (verification)
            verification->cancelQuietly();
    };

    // The starter drops this coroutine's task, so an exception let out here would reach nobody. It
    // is kept and handed to the waiters through done.
    std::exception_ptr failure;
    try {
        Verification verification = co_await runDeviceVerificationStart(ops);
        // Asked again after the await, since the owner may have changed meanwhile. The request
        // already made is cancelled before the failure is raised.
        if (!ops.isCurrent()) {
            ops.cancel(verification);
            throw DeviceVerificationStartException(Failure::staleOwner);
        }
        // Tracked while the map entry still exists, so hasActiveVerification sees no gap between a
        // running start and a tracked verification.
        trackVerification(*verification, *client);
        start->verification = verification;
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed before completion, so a waiter that resumes and starts again gets a fresh attempt
    // instead of joining this finished one.
    if (verificationStarts_.value(key) == start)
        verificationStarts_.remove(key);
    start->done->complete(failure);
}

// sendRequest is held by value, which keeps the callable and its captures alive in this frame
// until the awaited task ends.
QCoro::Task<void> MatrixCryptoService::continueDeviceVerificationStart(Verification,
                                                                       std::function<QCoro::Task<void>()> sendRequest)
{
    co_await sendRequest();
}

// With client address 1000, generation 3 and user @a:x this gives "1000|3|@a:x|". The closing bar
// keeps @a:x from also matching the keys of @a:xy when hasActiveVerification compares prefixes.
QString MatrixCryptoService::verificationClientPrefix(const MatrixClient& client) const
{
    return clientIdentity(client) + u'|' + QString::number(session_.sessionGeneration()) + u'|'
        + QString::fromStdString(client.userId().value_or(std::string())) + u'|';
}

// The lambda holds a reference to session_, so that object has to outlive the tracking.
VerificationTracking& MatrixCryptoService::verificationTracking()
{
    if (!verificationTracking_)
        verificationTracking_ =
            std::make_shared<VerificationTracking>([&session = session_] { return session.sessionGeneration(); });
    return *verificationTracking_;
}

void MatrixCryptoService::trackVerification(KeyVerification& verification, MatrixClient& client)
{
    verificationTracking().track(verification, client);
}

void MatrixCryptoService::releaseVerification(KeyVerification* verification)
{
    verificationTracking().release(verification);
}

bool MatrixCryptoService::hasActiveVerification(MatrixClient& client)
{
    const QString prefix = verificationClientPrefix(client);
    const QStringList running = verificationStarts_.keys();
    const bool startRunning =
        std::any_of(running.begin(), running.end(), [&prefix](const QString& key) { return key.startsWith(prefix); });
    return verificationTracking().hasActive(client, startRunning);
}

bool MatrixCryptoService::hasUnfinishedVerification(const MatrixClient& client)
{
    return verificationTracking().hasUnfinished(client);
}

void MatrixCryptoService::setVerificationClock(std::function<long long()> millisecondsSinceEpoch)
{
    verificationTracking().setClock(std::move(millisecondsSinceEpoch));
}

} // namespace tessaly::core
