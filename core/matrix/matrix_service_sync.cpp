/*
 * Starts sync for a logged-in client and hangs the follow-up work on it: status reporting, push
 * registration, and checks of the user's own devices. Starting again first drops the old signal
 * connections, then attaches new ones before sync runs. Work that outlasts a call holds the client
 * through a QPointer or compares it with client_, since the service may switch clients while a
 * task waits. The device check runs once per start, and the search for new devices is repeated
 * when sync reports a change to the user's own device list.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/session_encryption.h"
#include "core/matrix/session_rooms.h"
#include "core/matrix/sync_status_listener.h"
#include "core/notifications/keep_alive_sync_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/services/app_log_service.h"
#include "core/services/first_list_gate.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QTimer>

namespace tessaly::core {

void MatrixService::startSyncManually()
{
    debugConsole(QStringLiteral("🔄 Starting sync manually after user decision"));
    spawn(_startSync());
}

QCoro::Task<void> MatrixService::_startSync()
{
    // Without a logged-in client nothing is touched, so the state and the existing connections
    // stay as they were.
    if (!client_ || !client_->isLogged())
        co_return;
    _setState(MatrixServiceState::syncing);
    KeepAliveSyncService::instance().startService();
    // Without this, a second start on the same client would leave two sets of handlers, and each
    // sync update would be handled twice.
    for (const auto& connection : std::as_const(syncConnections_))
        disconnect(connection);
    syncConnections_.clear();
    auto& client = *client_;
    // Attached before ensureSyncing so that the first status update already finds a listener.
    attachSyncListeners(client);
    client.setSyncPresence("online");
    client.ensureSyncing();
    if (rooms_)
        rooms_->attachSync(client);
    AppLogService::matrix(QStringLiteral("✅ Tiến trình Matrix Sync đã kích hoạt với lazy loading"));
    // The lambda captures nothing and takes the client as a parameter: parameters are copied into
    // the coroutine frame, whereas captures live in the closure, which is gone when this statement
    // ends.
    spawn([](platform::matrix::MatrixClient* target) -> QCoro::Task<void> {
        try {
            co_await PushNotificationService::instance().registerMatrixPusher(target);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Matrix pusher registration skipped: ") + QString::fromUtf8(error.what()));
        }
    }(&client));
    // The check starts from the event loop, after this call has returned to it. If the client is
    // destroyed before then, the QPointer reads as null and checkOwnDevice stops at its first
    // test.
    QPointer<platform::matrix::MatrixClient> target(&client);
    QTimer::singleShot(0, this, [this, target] { spawn(checkOwnDevice(target)); });
}

void MatrixService::attachSyncListeners(platform::matrix::MatrixClient& client)
{
    QPointer<platform::matrix::MatrixClient> owner(&client);
    // The connection's lambda shares ownership of the listener, which therefore lives until the
    // connection is dropped. The room count falls back to 0 once the client is gone.
    auto listener = std::make_shared<SyncStatusListener>(
        [owner] { return owner ? static_cast<int>(owner->rooms().size()) : 0; });
    syncConnections_.append(connect(&client, &platform::matrix::MatrixClient::syncStatus, this,
                                    [this, owner, listener](const platform::matrix::SyncStatusUpdate& update) {
                                        // Updates of a client the service has left behind change nothing.
                                        if (!owner || client_.get() != owner)
                                            return;
                                        listener->onStatus(update);
                                    }));
    syncConnections_.append(connect(&client, &platform::matrix::MatrixClient::synced, this,
                                    [this, owner](const platform::matrix::SyncChanges& changes) {
                                        if (!owner || client_.get() != owner || !owner->userId())
                                            return;
                                        const auto& changed = changes.deviceListsChanged;
                                        // Device changes of other users are ignored; only the
                                        // user's own id in the list leads to a new check.
                                        if (std::find(changed.begin(), changed.end(), *owner->userId()) == changed.end())
                                            return;
                                        if (!encryption_)
                                            return;
                                        spawn([](SessionEncryption* encryption,
                                                 QPointer<platform::matrix::MatrixClient> c) -> QCoro::Task<void> {
                                            try {
                                                if (c)
                                                    co_await encryption->checkNewDevices(*c);
                                            } catch (const std::exception& error) {
                                                debugConsole(QStringLiteral("Security alert re-check error: ")
                                                             + QString::fromUtf8(error.what()));
                                            }
                                        }(encryption_, owner));
                                    }));
}

// Gives this device a readable name if it lacks one, announces that the check is done, then looks
// for new devices. It waits for the first list gate before making any request.
QCoro::Task<void> MatrixService::checkOwnDevice(platform::matrix::MatrixClient* client)
{
    QPointer<platform::matrix::MatrixClient> target(client);
    // Asked again after waits, because the client may have been destroyed, replaced or logged out
    // in the meantime, and its result must then not be acted on.
    const auto current = [this, target] { return target && client_.get() == target && target->isLogged(); };
    co_await FirstListGate::instance().passed();
    if (!current())
        co_return;
    if (const auto deviceId = target->deviceId(); deviceId && encryption_) {
        try {
            const auto devices = co_await encryption_->getDevicesDeduped();
            if (!current())
                co_return;
            std::optional<std::string> name;
            bool listed = false;
            for (const auto& device : devices.value_or(std::vector<platform::matrix::DeviceInfo>{})) {
                if (device.deviceId == *deviceId) {
                    listed = true;
                    name = device.displayName;
                }
            }
            const bool oldDefault = name && (*name == "Veska Dev" || *name == "Veska"
                                             || *name == MatrixConfig::deviceDisplayName.toStdString());
            // A device that is not listed, has no name or still bears a default one gets a name
            // built from its id. A listed device with a name of the user's own choosing is left
            // alone. If no list came back, listed stays false and the rename is tried.
            if (!listed || !name || name->empty() || oldDefault) {
                const QString next = MatrixConfig::deviceDisplayNameFor(QString::fromStdString(*deviceId));
                co_await encryption_->updateDeviceDisplayName(QString::fromStdString(*deviceId), next);
                if (current())
                    AppLogService::matrix(QStringLiteral("✅ Tự động cập nhật tên thiết bị thành: ") + next);
            }
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Device rename check: ") + QString::fromUtf8(error.what()));
        }
    }
    if (!current())
        co_return;
    // Also sent when the rename failed, since that exception is caught above, but not for a client
    // that is no longer current.
    Q_EMIT ownDeviceChecked();
    if (!encryption_)
        co_return;
    try {
        co_await encryption_->checkNewDevices(*target);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Security alert check error: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core
