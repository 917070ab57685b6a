/*
 * Lists, renames and removes the account's device sessions. A detailed listing starts the server's
 * device list in the background, refreshes the device keys under a time limit, then joins both
 * sources into display records. The list goes through one short-lived cache, and callers that
 * arrive during a request share its result; a successful rename or removal drops the cache. The
 * session can change during a wait, so the listings of sessions and keys, and the removal, take a
 * snapshot first and check it before they return what they found.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/security/captured_client.h"
#include "core/security/crypto_errors.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/copy_of.h"
#include "core/security/diagnostic_text.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "core/utils/shared_completion.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/device_keys.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace tessaly::core {

using platform::matrix::DeviceInfo;
using platform::matrix::MatrixClient;
using platform::matrix::crypto::StoredDevice;

// Belongs to one client in one session generation: another account's list
// is never served, however fresh.
struct MatrixCryptoService::DeviceListCache {
    // Compared by address and not dereferenced through the cache, so it may outlive the client.
    const platform::matrix::MatrixClient* client = nullptr;
    int generation = -1;
    // Empty until a first request succeeds. An empty vector is a real answer and is served like
    // any other.
    std::optional<std::vector<DeviceInfo>> devices;
    QDateTime storedAt;
    // Set while a request is in flight; a caller that finds it waits instead of sending a second
    // request.
    std::shared_ptr<SharedCompletion> running;
};

namespace {

constexpr qint64 deviceListLifetimeMs = 5000;

// The session an operation started in; what it finds after a wait belongs
// to that session only while it is still the current one.
// The session as a step found it, down to this device and its homeserver.
struct SessionSnapshot {
    // Members are initialised in the order they are declared, and `client` is dereferenced right
    // here, so `captured` and `client` must stay declared before the ids.
    explicit SessionSnapshot(MatrixService& session)
        : captured(session, session.client()), client(captured.get()), userId(captured.userId()),
          deviceId(client->deviceId()), homeserver(client->homeserver())
    {
    }

    // Throws once the snapshot no longer describes the session. The capture is asked first, so the
    // raw client pointer is read only while the capture is current. The ids are compared as well,
    // because the same client object could hold another login.
    void requireCurrent() const
    {
        if (!captured.isCurrent() || client->deviceId() != deviceId || client->homeserver() != homeserver)
            throw CryptoStateError(QStringLiteral("Session changed"));
    }

    CapturedClient captured;
    MatrixClient* client;
    std::optional<std::string> userId;
    std::optional<std::string> deviceId;
    QUrl homeserver;
};

// The server's list, read in the background while the caller waits for other work.
struct PendingDeviceList {
    // Completed by readDeviceList on success and on failure; `devices` is to be read only after a
    // completion without error.
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    std::vector<DeviceInfo> devices;
};

// Runs detached. Taking `pending` by value keeps the result object alive even when the caller has
// stopped waiting, so a late answer still has a place to go. A missing list becomes an empty one,
// which buildDetailedSessions answers from local records.
QCoro::Task<void> readDeviceList(MatrixCryptoService* service, std::shared_ptr<PendingDeviceList> pending)
{
    std::exception_ptr failure;
    try {
        pending->devices = (co_await service->getDevicesDeduped()).value_or(std::vector<DeviceInfo>());
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on both paths, so a waiter is not left hanging; a null pointer means success.
    pending->done->complete(failure);
}

// For a detached refresh whose result nobody awaits: a std::exception ends here, since the listing
// has already gone on with the keys it had.
QCoro::Task<void> refreshIgnoringErrors(MatrixCryptoService* service)
{
    try {
        co_await service->refreshOwnDeviceKeys();
    } catch (const std::exception&) {
    }
}

// Reads what the machine holds at this moment and asks no server; callers that need fresh keys
// refresh first. Without encryption or a user id the result is empty, not an error.
std::vector<StoredDevice> ownKeyRecords(const MatrixClient& client)
{
    auto* encryption = client.encryption();
    if (!encryption || !client.userId())
        return {};
    return encryption->machine().devices(*client.userId());
}

// Turns an empty key text into "no key", so the caller need not tell "" from a missing value.
std::optional<QString> presentText(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(QString::fromStdString(text));
}

// Keeps the order of the records. `verified` is the flag stored in the record, while sessionOf
// asks the machine for trust, which also counts cross-signing.
std::vector<OwnDeviceKeys> keysOf(const std::vector<StoredDevice>& records)
{
    std::vector<OwnDeviceKeys> devices;
    devices.reserve(records.size());
    for (const StoredDevice& record : records)
        devices.push_back({.deviceId = QString::fromStdString(record.deviceId),
                           .displayName = QString::fromStdString(platform::matrix::crypto::displayNameOf(record)),
                           .verified = record.verified,
                           .lastActiveMs = record.lastActiveMs,
                           .curve25519Key = presentText(platform::matrix::crypto::curve25519Of(record)),
                           .ed25519Key = presentText(platform::matrix::crypto::ed25519Of(record))});
    return devices;
}

// `record` may be null for a device the server lists but whose keys are not known here. Its trust
// and key fields then keep their defaults, and its name is resolved from the server's name and the
// id.
DeviceSessionInfo sessionOf(const std::string& deviceId, const StoredDevice* record, const MatrixClient& client,
                            const std::optional<QString>& serverName)
{
    DeviceSessionInfo info;
    info.deviceId = QString::fromStdString(deviceId);
    const auto localName =
        record ? json_fields::stringMember(json_fields::objectMember(record->keys, "unsigned"), "device_display_name")
               : std::nullopt;
    info.displayName = DeviceSessionInfo::resolveDisplayName(localName, info.deviceId, serverName);
    // An optional without a value equals no string, so without a device id no session is marked as
    // current.
    info.isCurrentDevice = client.deviceId() == deviceId;
    if (record) {
        // Cross-signing by a trusted identity counts, as the user verified that identity.
        info.isVerified = client.encryption() && client.encryption()->machine().isDeviceTrusted(record->userId, deviceId);
        // Keys are filed under algorithm and device id: for device ABC the lookups are
        // "curve25519:ABC" and "ed25519:ABC".
        const json_fields::Json& keys = json_fields::objectMember(record->keys, "keys");
        info.curve25519Key = json_fields::stringMember(keys, ("curve25519:" + deviceId).c_str());
        info.ed25519Key = json_fields::stringMember(keys, ("ed25519:" + deviceId).c_str());
    }
    return info;
}

// Without the server: the devices the library knows keys of, without last-seen data.
std::vector<DeviceSessionInfo> cachedDetailedSessions(const MatrixClient& client)
{
    std::vector<DeviceSessionInfo> sessions;
    for (const StoredDevice& record : ownKeyRecords(client))
        sessions.push_back(sessionOf(record.deviceId, &record, client, std::nullopt));
    return DeviceSessionInfo::sortForDisplay(std::move(sessions));
}

// The server's list decides which devices appear; local records add names, keys and trust. If the
// server lists A and B while records exist for B and C, the result holds A without keys and B with
// them, and C is left out.
std::vector<DeviceSessionInfo> buildDetailedSessions(const MatrixClient& client, const std::vector<DeviceInfo>& devices)
{
    // An empty list would show no session at all, not even this one, so the local records stand
    // in.
    if (devices.empty())
        return cachedDetailedSessions(client);
    const std::vector<StoredDevice> records = ownKeyRecords(client);
    std::vector<DeviceSessionInfo> sessions;
    for (const DeviceInfo& device : devices) {
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&device](const StoredDevice& r) { return r.deviceId == device.deviceId; });
        const auto serverName = device.displayName ? std::optional(QString::fromStdString(*device.displayName))
                                                   : std::nullopt;
        DeviceSessionInfo info =
            sessionOf(device.deviceId, record == records.end() ? nullptr : &*record, client, serverName);
        // Address and time are optional for each device; a missing one leaves the field unset.
        if (device.lastSeenIp)
            info.lastSeenIp = QString::fromStdString(*device.lastSeenIp);
        if (device.lastSeenTs)
            info.lastSeen = QDateTime::fromMSecsSinceEpoch(*device.lastSeenTs);
        sessions.push_back(std::move(info));
    }
    return DeviceSessionInfo::sortForDisplay(std::move(sessions));
}

} // namespace

// Each wait of getDetailedSessions reads its limit as it starts, so a change made during the key
// refresh already applies to the wait for the list.
void MatrixCryptoService::setSessionListLimits(std::chrono::milliseconds keyRefresh,
                                               std::chrono::milliseconds deviceList)
{
    keyRefreshLimit_ = keyRefresh;
    deviceListLimit_ = deviceList;
}

// Neither a slow nor a failed source stops the listing: old keys serve when the refresh fails,
// local records when the list does. The waits follow each other while the list loads from the
// start, so with limits of 3 s and 5 s the list has up to about 8 s to arrive.
QCoro::Task<std::vector<DeviceSessionInfo>> MatrixCryptoService::getDetailedSessions()
{
    const SessionSnapshot snapshot(session_);
    // The server's list loads while the keys refresh.
    const auto pending = std::make_shared<PendingDeviceList>();
    // Must start before the refresh is awaited, or the two would run one after the other.
    spawn(readDeviceList(this, pending));
    try {
        std::function<QCoro::Task<void>()> refresh = [this] { return refreshOwnDeviceKeys(); };
        co_await awaitWithin(std::move(refresh), keyRefreshLimit_);
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Tải key thiết bị chậm/lỗi; vẫn hiển thị danh sách phiên: ")
                                + errorText(error),
                            QStringLiteral("SESSION"));
        // Joins a refresh still running, or starts another after a failure.
        spawn(refreshIgnoringErrors(this));
    }
    // Tells "no answer in time" from "an empty answer"; `pending->devices` may still be written
    // later in the first case and is not touched then.
    bool listed = false;
    try {
        std::function<QCoro::Task<void>()> list = [pending] { return SharedCompletion::wait(pending->done); };
        co_await awaitWithin(std::move(list), deviceListLimit_);
        listed = true;
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Không tải được metadata phiên từ server, dùng cache cục bộ: ")
                                + errorText(error),
                            QStringLiteral("SESSION"));
    }
    // Comes after both waits and before the client pointer is used again. It also throws when the
    // list did arrive, because that list belongs to the earlier session.
    snapshot.requireCurrent();
    if (!listed)
        co_return cachedDetailedSessions(*snapshot.client);
    std::vector<DeviceSessionInfo> sessions = buildDetailedSessions(*snapshot.client, pending->devices);
    AppLogService::info(QStringLiteral("Đã tải ") + QString::number(sessions.size())
                            + QStringLiteral(" phiên thiết bị (không quét phòng)"),
                        QStringLiteral("SESSION"));
    co_return sessions;
}

// Answers from the cache while it is fresh, else joins the request in flight, else sends one.
// Callers get copies, so what they do with the list leaves the cache unchanged.
QCoro::Task<std::optional<std::vector<DeviceInfo>>> MatrixCryptoService::getDevicesDeduped()
{
    auto& client = this->client();
    const int generation = session_.sessionGeneration();
    // A new object replaces the old cache instead of clearing it. A request still running for the
    // earlier session holds the old one and stores its answer there, so it cannot land in the new
    // session's list.
    if (!deviceList_ || deviceList_->client != &client || deviceList_->generation != generation) {
        deviceList_ = std::make_shared<DeviceListCache>();
        deviceList_->client = &client;
        deviceList_->generation = generation;
    }
    // Held locally because a rename or removal may reset `deviceList_` during the waits below.
    const std::shared_ptr<DeviceListCache> cache = deviceList_;
    // A list stored 4999 ms ago is served; at 5000 ms the server is asked again.
    if (cache->devices && cache->storedAt.msecsTo(QDateTime::currentDateTime()) < deviceListLifetimeMs)
        co_return copyOf(cache->devices);
    if (const std::shared_ptr<SharedCompletion> running = cache->running) {
        co_await SharedCompletion::wait(running);
        co_return copyOf(cache->devices);
    }
    const auto running = std::make_shared<SharedCompletion>();
    // Registered before the first suspension, so a second caller finds it and does not send its
    // own request.
    cache->running = running;
    std::exception_ptr failure;
    try {
        std::vector<DeviceInfo> devices = co_await client.getDevices();
        // Runs only on success; after a failure the earlier list and its time stay as they were.
        cache->devices = std::move(devices);
        cache->storedAt = QDateTime::currentDateTime();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the completion wakes the waiters, so one that asks again at once starts a new
    // request rather than joining a finished one.
    if (cache->running == running)
        cache->running.reset();
    running->complete(failure);
    // The caller that sent the request gets the same error that was handed to the waiters.
    if (failure)
        std::rethrow_exception(failure);
    co_return copyOf(cache->devices);
}

// Lists devices from key records alone, so one without known keys is absent. Unlike
// getDetailedSessions, a failed refresh reaches the caller, and no time limit is set here.
QCoro::Task<std::vector<OwnDeviceKeys>> MatrixCryptoService::getMyDevices()
{
    const SessionSnapshot snapshot(session_);
    co_await refreshOwnDeviceKeys();
    snapshot.requireCurrent();
    co_return keysOf(ownKeyRecords(*snapshot.client));
}

// Starts from the same records as getMyDevices, then drops this device and those the machine
// trusts. With this device A, a trusted B and an untrusted C, only C remains.
QCoro::Task<std::vector<OwnDeviceKeys>> MatrixCryptoService::getUnverifiedDevices()
{
    const SessionSnapshot snapshot(session_);
    co_await refreshOwnDeviceKeys();
    snapshot.requireCurrent();
    std::vector<StoredDevice> devices = ownKeyRecords(*snapshot.client);
    const std::string own = snapshot.deviceId.value_or(std::string());
    auto* encryption = snapshot.client->encryption();
    std::erase_if(devices, [&](const StoredDevice& device) {
        return device.deviceId == own || (encryption && encryption->machine().isDeviceTrusted(device.userId, device.deviceId));
    });
    co_return keysOf(devices);
}

// A failure is logged, leaves the cached list in place and is thrown again. Dropping the cache
// detaches it: a list request already running finishes into the old object, and the next listing
// sends its own.
QCoro::Task<void> MatrixCryptoService::updateDeviceDisplayName(QString deviceId, QString name)
{
    std::exception_ptr failure;
    try {
        co_await client().setDeviceName(deviceId.toStdString(), name.toStdString());
        // The list must show the new name at once.
        deviceList_.reset();
        debugConsole(QStringLiteral("✅ Updated device name for ") + deviceId + QStringLiteral(" to \"") + name
                     + u'"');
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Failed to update device name: ") + errorText(error));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Returns how many devices were sent for deletion. An error from the server passes to the caller
// before the cache is dropped.
QCoro::Task<int> MatrixCryptoService::removeSessions(QStringList deviceIds, std::optional<platform::matrix::Json> auth)
{
    const SessionSnapshot snapshot(session_);
    const std::string own = snapshot.deviceId.value_or(std::string());
    // This device's id is needed to keep it out of the deletion, so without one nothing is
    // deleted.
    if (!snapshot.client->isLogged() || snapshot.userId.value_or(std::string()).empty() || own.empty())
        throw CryptoStateError(QStringLiteral("No active session"));
    std::vector<std::string> ids;
    QSet<QString> seen;
    // Drops empty ids, this device and repeats, keeping the order. With this device A, the input
    // A, B, "", B, C gives B, C and a count of 2.
    for (const QString& id : deviceIds) {
        if (id.isEmpty() || id.toStdString() == own || seen.contains(id))
            continue;
        seen.insert(id);
        ids.push_back(id.toStdString());
    }
    // No request goes out with an empty list; zero is a normal result.
    if (ids.empty())
        co_return 0;
    // Counted before `ids` is moved into the request.
    const int count = static_cast<int>(ids.size());
    co_await snapshot.client->deleteDevices(std::move(ids), std::move(auth));
    // The list must not show the devices that are gone.
    deviceList_.reset();
    // The deletion took effect on the server either way.
    snapshot.requireCurrent();
    co_return count;
}

// Takes the same path as a list of one. The count is dropped, so an empty id or this device's own
// id ends without a deletion and without an error.
QCoro::Task<void> MatrixCryptoService::removeSession(QString deviceId, std::optional<platform::matrix::Json> auth)
{
    QStringList ids(deviceId);
    co_await removeSessions(std::move(ids), std::move(auth));
}

// Deletes what the caller lists and adds no ids itself, so the caller must gather the full set;
// removeSessions still filters out this device.
QCoro::Task<int> MatrixCryptoService::removeAllOtherSessions(std::optional<platform::matrix::Json> auth,
                                                             QStringList deviceIds)
{
    if (!client().isLogged())
        throw CryptoStateError(QStringLiteral("Session changed"));
    co_return co_await removeSessions(std::move(deviceIds), std::move(auth));
}

} // namespace tessaly::core
