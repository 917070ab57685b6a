/*
 * Compares the server's device list with the ids stored for the user and queues an alert for each
 * id that is new. A check goes from checkNewDevices through checkWithTrailing and check to
 * compare, which fills pending_ and emits the signal. The state is bound to one client, owner hash
 * and session generation, so code that resumes after the server answered asks current() again
 * before touching it. A presenter calls claimPresentation, then markPresented, then
 * releasePresentation: marking does nothing once the claim is gone.
 */
#include "core/security/security_alert_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/session_removal_uia.h"
#include "core/security/known_devices_store.h"
#include "core/security/matrix_crypto_service.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"

#include <QCryptographicHash>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::core {
namespace {

using platform::matrix::DeviceInfo;
using platform::matrix::MatrixClient;

// Part of every binding, so an alert made before this number moved no longer passes current().
int sessionGeneration()
{
    return MatrixService::instance().sessionGeneration();
}

// Empty when the client has no user id.
QString userIdOf(const MatrixClient& client)
{
    return QString::fromStdString(client.userId().value_or(std::string()));
}

// A missing and an empty device name both get the fallback text, while a missing address or time
// stays unset. The alert holds its client through a QPointer, so it stops being current when the
// client is destroyed.
NewDeviceAlert alertFor(const DeviceInfo& device, MatrixClient* client, const QString& owner, int generation)
{
    auto alert = std::make_shared<NewDeviceLoginAlert>();
    alert->deviceId = QString::fromStdString(device.deviceId);
    const QString name = QString::fromStdString(device.displayName.value_or(std::string()));
    alert->displayName = name.isEmpty() ? QStringLiteral("Thiết bị mới") : name;
    if (device.lastSeenIp)
        alert->lastSeenIp = QString::fromStdString(*device.lastSeenIp);
    if (device.lastSeenTs)
        alert->lastSeenAt = QDateTime::fromMSecsSinceEpoch(*device.lastSeenTs);
    alert->client = client;
    alert->owner = owner;
    alert->sessionGeneration = generation;
    return alert;
}

} // namespace

SecurityAlertService& SecurityAlertService::instance()
{
    // Allocated on first use and never deleted, so no destructor runs at process exit.
    static auto* service = new SecurityAlertService;
    return *service;
}

// Signing the same user in again under another device id gives another owner, which separates the
// two sign-ins. Absent ids count as empty text. The digest is hex, so Latin-1 decoding loses
// nothing.
QString SecurityAlertService::ownerFor(const MatrixClient& client)
{
    QString text = client.homeserver().toString();
    text += u'|';
    text += userIdOf(client);
    text += u'|';
    text += QString::fromStdString(client.deviceId().value_or(std::string()));
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A null client fails first, which protects the calls after it. The owner is computed anew because
// the same client object may meanwhile be signed in as someone else, and the generation is
// compared with both the bound number and the live one.
bool SecurityAlertService::current(const MatrixClient* client, const QString& owner, int generation) const
{
    return client && client == boundClient_.data() && owner == boundOwner_ && generation == boundGeneration_
        && client->isLogged() && ownerFor(*client) == owner && generation == sessionGeneration();
}

// Compares pointers, not device ids: an alert from an earlier binding is not found even when a
// newer one names the same device.
bool SecurityAlertService::holds(const NewDeviceAlert& alert) const
{
    return std::find(pending_.begin(), pending_.end(), alert) != pending_.end();
}

// Every set holds ids of the former sign-in, so all are emptied; compare() reads the known ids
// back from storage. Resetting inFlight_ strands nobody, since the running check keeps its own
// reference and still completes it for its waiters.
void SecurityAlertService::rebind(MatrixClient& client, const QString& owner, int generation)
{
    boundClient_ = &client;
    boundUserId_ = userIdOf(client);
    boundOwner_ = owner;
    boundGeneration_ = generation;
    pending_.clear();
    presenting_.clear();
    handled_.clear();
    known_.clear();
    inFlight_.reset();
    trailingRequested_ = false;
    presentingOwnIdentity_ = false;
    // Leaves the connection false, which lets followIdentityChanges connect to the new client.
    disconnect(identityConnection_);
}

QCoro::Task<void> SecurityAlertService::checkNewDevices(MatrixClient& client)
{
    if (!client.userId() || !client.deviceId() || !client.isLogged())
        co_return;
    const QString owner = ownerFor(client);
    const int generation = sessionGeneration();
    if (boundClient_.data() != &client || owner != boundOwner_ || generation != boundGeneration_)
        rebind(client, owner, generation);
    followIdentityChanges(client);
    // The running check may have fetched its list before this call, so the caller asks for one
    // more run and waits for the whole of it.
    if (const std::shared_ptr<SharedCompletion> running = inFlight_) {
        trailingRequested_ = true;
        co_await SharedCompletion::wait(running);
        co_return;
    }
    const auto running = std::make_shared<SharedCompletion>();
    inFlight_ = running;
    std::exception_ptr failure;
    try {
        // The reference is not used past this point; the steps below hold a QPointer, as the
        // client may be deleted while the server answers.
        co_await checkWithTrailing(&client, owner, generation);
    } catch (...) {
        // Kept rather than thrown here, so that the slot is freed and the waiters are released on
        // failure too.
        failure = std::current_exception();
    }
    // After a rebind the slot may already hold the new client's check, which must stay. It is
    // freed before completing, so a waiter that calls again starts a fresh check.
    if (inFlight_ == running)
        inFlight_.reset();
    running->complete(failure);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> SecurityAlertService::checkWithTrailing(QPointer<MatrixClient> client, QString owner, int generation)
{
    co_await check(client, owner, generation);
    // After a rebind the flag belongs to the new sign-in and is left alone.
    if (!current(client, owner, generation) || !trailingRequested_)
        co_return;
    trailingRequested_ = false;
    co_await check(client, owner, generation);
    // Requests made during the second run are cleared as well, so one call makes at most two runs.
    if (current(client, owner, generation))
        trailingRequested_ = false;
}

// A failed comparison is only logged, because the own identity change does not depend on the
// device list and is still announced.
QCoro::Task<void> SecurityAlertService::check(QPointer<MatrixClient> client, QString owner, int generation)
{
    try {
        co_await compare(client, owner, generation);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("Security device check unavailable"));
    }
    if (current(client, owner, generation))
        publishOwnIdentityChange();
}

QCoro::Task<void> SecurityAlertService::compare(QPointer<MatrixClient> client, QString owner, int generation)
{
    // Copied because a rebind during the server call changes the member.
    const QString userId = boundUserId_;
    known_devices::adoptOlderEntry(userId, owner);
    std::optional<QSet<QString>> stored = known_devices::load(userId);
    // Without a readable list no device may silently count as known.
    if (!stored)
        throw std::runtime_error("known devices unreadable");
    // Ids learned in this session stay known even when the stored list lacks them.
    QSet<QString> known = stored->unite(known_);
    known_ = known;
    const QStringList storedPending = known_devices::loadPending(userId, owner);

    const std::vector<DeviceInfo> devices = co_await client->getDevices();
    if (!current(client, owner, generation))
        co_return;
    QSet<QString> live;
    for (const DeviceInfo& device : devices)
        live.insert(QString::fromStdString(device.deviceId));
    const auto gone = [&live](const QString& id) { return !live.contains(id); };
    const qsizetype dropped = pending_.removeIf([&gone](const NewDeviceAlert& a) { return gone(a->deviceId); });
    presenting_.removeIf(gone);
    // Storage is checked apart from pending_: after a restart pending_ is empty while storage may
    // still name a device that has since signed out. The local storedPending keeps the remaining
    // ids, which the loop below raises again.
    if (dropped > 0 || std::any_of(storedPending.begin(), storedPending.end(), gone))
        savePending(owner);
    // An empty answer must not become the first known list: it would hold the own device alone,
    // and every other device would be alerted at the next check.
    if (devices.empty())
        co_return;

    // The id is present: checkNewDevices required one, and current() has just matched the owner
    // hash made from it.
    const QString own = QString::fromStdString(*client->deviceId());
    // First look at this account: with A (own), B and C on the server all three become known
    // without an alert, and only a later D raises one.
    if (known.isEmpty() && storedPending.isEmpty() && pending_.isEmpty()) {
        known = live;
        known.insert(own);
        known_ = known;
        known_devices::save(userId, known);
        co_return;
    }
    // A new sign-in on this computer brings a new device id to an account already known here; it
    // is recorded without an alert.
    if (!known.contains(own)) {
        known.insert(own);
        handled_.insert(own);
        known_ = known;
        known_devices::save(userId, known);
    }
    for (const DeviceInfo& device : devices) {
        const QString id = QString::fromStdString(device.deviceId);
        const bool alerted = std::any_of(pending_.begin(), pending_.end(),
                                         [&id](const NewDeviceAlert& a) { return a->deviceId == id; });
        // A known device still pending in storage was never shown: it is raised again.
        const bool seen = known.contains(id) && !storedPending.contains(id);
        // Example: with A (own) and B known and B still pending in storage, a restart makes `seen`
        // false for B, so it is queued again. Once queued, `alerted` keeps later checks from
        // adding it twice.
        if (id == own || handled_.contains(id) || seen || alerted)
            continue;
        pending_.append(alertFor(device, client, owner, generation));
    }
    savePending(owner);
    // Walks a copied list, so a listener may claim or mark an alert while the signals go out.
    for (const NewDeviceAlert& alert : pendingAlerts())
        Q_EMIT newDeviceAlert(alert);
}

QStringList SecurityAlertService::pendingIds() const
{
    QStringList ids;
    for (const NewDeviceAlert& alert : pending_)
        ids.append(alert->deviceId);
    return ids;
}

// The owner test keeps one sign-in's queue from being stored under another.
void SecurityAlertService::savePending(const QString& owner)
{
    if (owner == boundOwner_ && !boundUserId_.isEmpty())
        known_devices::savePending(boundUserId_, owner, known_, pendingIds());
}

QList<NewDeviceAlert> SecurityAlertService::pendingAlerts() const
{
    QList<NewDeviceAlert> alerts;
    for (const NewDeviceAlert& alert : pending_) {
        if (isCurrentAlert(alert) && !presenting_.contains(alert->deviceId))
            alerts.append(alert);
    }
    return alerts;
}

bool SecurityAlertService::isCurrentAlert(const NewDeviceAlert& alert) const
{
    return alert && current(alert->client, alert->owner, alert->sessionGeneration);
}

// The only place that adds to presenting_, and only when it is empty, so it holds at most one id.
// An alert that was already marked is no longer held and cannot be claimed again.
bool SecurityAlertService::claimPresentation(const NewDeviceAlert& alert)
{
    if (!isCurrentAlert(alert) || !presenting_.isEmpty() || presentingOwnIdentity_ || !holds(alert))
        return false;
    presenting_.insert(alert->deviceId);
    return true;
}

// Without an earlier markPresented the alert stays in pending_ and can be claimed again. A second
// release finds no id to remove and does nothing.
void SecurityAlertService::releasePresentation(const NewDeviceAlert& alert)
{
    if (!isCurrentAlert(alert) || !presenting_.remove(alert->deviceId))
        return;
    // An own identity change is not claimable while a device alert is up, so it is announced once
    // the place is free.
    if (presenting_.isEmpty())
        publishOwnIdentityChange();
}

// Keeps the claim, so the place on screen stays taken until releasePresentation.
void SecurityAlertService::markPresented(const NewDeviceAlert& alert)
{
    if (!isCurrentAlert(alert) || !presenting_.contains(alert->deviceId) || !holds(alert))
        return;
    // Removed before savePending writes the queue; an id left in storage would be raised again
    // after a restart.
    pending_.removeOne(alert);
    handled_.insert(alert->deviceId);
    known_.insert(alert->deviceId);
    known_devices::save(userIdOf(*alert->client), known_);
    savePending(alert->owner);
}

bool SecurityAlertService::confirmNow(const NewDeviceAlert& alert) const
{
    platform::matrix::ClientEncryption* encryption = isCurrentAlert(alert) ? alert->client->encryption() : nullptr;
    return encryption && encryption->machine().confirmOwnDevice(alert->deviceId.toStdString());
}

// Takes the alert by value, so it outlives the caller's copy while the keys are fetched.
QCoro::Task<void> SecurityAlertService::confirmOwnDevice(NewDeviceAlert alert)
{
    if (!isCurrentAlert(alert) || confirmNow(alert))
        co_return;
    const QPointer<SecurityAlertService> self(this);
    const std::vector<std::string> owner{userIdOf(*alert->client).toStdString()};
    QString failure;
    // The server's device list may name the device before its keys reach us.
    try {
        if (platform::matrix::ClientEncryption* encryption = alert->client->encryption())
            co_await encryption->refreshDeviceKeys(owner);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Tried again even after a failed fetch, since the keys may have arrived another way.
    if (!self || self->confirmNow(alert))
        co_return;
    debugConsole(QStringLiteral("Own device could not be confirmed: ") + alert->deviceId + u' ' + failure);
}

// Runs the sign-out with prepared answers: yes to the confirmation, no to opening a URL, and the
// given password once.
QCoro::Task<bool> SecurityAlertService::kickDevice(MatrixClient& client, QString deviceId, QString password)
{
    const QString owner = ownerFor(client);
    const int generation = sessionGeneration();
    const QPointer<MatrixClient> target(&client);
    if (!current(target, owner, generation))
        co_return false;
    const QString userId = userIdOf(client);
    // A wrong password is not sent again: the second ask ends the run.
    auto asked = std::make_shared<bool>(false);
    SessionRemovalUia::Confirm confirm = []() -> QCoro::Task<bool> { co_return true; };
    SessionRemovalUia::OpenFallback noFallback = [](QUrl) -> QCoro::Task<bool> { co_return false; };
    SessionRemovalUia::IsActive isActive = [this, target, owner, generation] {
        return current(target, owner, generation);
    };
    SessionRemovalUia::PromptPassword prompt = [asked, password]() -> QCoro::Task<std::optional<QString>> {
        // The first ask finds false and gets the password; the second finds true and gets nothing.
        if (std::exchange(*asked, true))
            co_return std::nullopt;
        co_return password;
    };
    SessionRemovalUia::DeleteDevices remove = [](QStringList ids, std::optional<nlohmann::ordered_json> auth)
        -> QCoro::Task<std::optional<int>> {
        co_return co_await MatrixCryptoService::instance().removeSessions(std::move(ids), std::move(auth));
    };
    const QStringList ids(deviceId);
    SessionRemovalUia removal;
    std::optional<int> removed;
    try {
        removed = co_await removal.run(std::move(confirm), std::move(noFallback), client.homeserver(),
                                       std::move(isActive), std::move(prompt), false, std::move(remove), ids, userId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Failed to delete device ") + deviceId + QStringLiteral(": ")
                     + QString::fromUtf8(error.what()));
        co_return false;
    }
    // The session may have changed while the server answered; the known list and handled_ then
    // belong to another sign-in.
    if (!current(target, owner, generation))
        co_return false;
    // A run that ends without an error but signed out no device counts as a failure too.
    if (!removed || *removed == 0) {
        debugConsole(QStringLiteral("❌ Failed to delete device ") + deviceId
                     + QStringLiteral(": the device was not signed out"));
        co_return false;
    }
    if (std::optional<QSet<QString>> known = known_devices::load(userId)) {
        known->remove(deviceId);
        known_devices::save(userId, *known);
    }
    // Keeps the device silent if a later list still names it. Its queued alert goes when compare()
    // finds the id missing from the server's list.
    handled_.insert(deviceId);
    debugConsole(QStringLiteral("✅ Successfully logged out unauthorized device: ") + deviceId);
    co_return true;
}

// Callers of the crypto service share the process-wide instance, and with it the one check at a
// time.
QCoro::Task<void> MatrixCryptoService::checkNewDevices(MatrixClient& client)
{
    co_await SecurityAlertService::instance().checkNewDevices(client);
}

} // namespace tessaly::core
