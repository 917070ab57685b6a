/*
 * Compares the account's device list with the ids seen so far and emits newDevice for additions.
 * The ids belong to one client, user and session generation; a change in any of them starts again
 * with a silent first look.
 */
#include "core/matrix/security_alert_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/session_encryption.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

SecurityAlertService& SecurityAlertService::instance()
{
    static SecurityAlertService service;
    return service;
}

QCoro::Task<void> SecurityAlertService::checkNewDevices(platform::matrix::MatrixClient& client)
{
    SessionEncryption* encryption = MatrixService::instance().encryption();
    if (!encryption || !client.userId() || !client.deviceId() || !client.isLogged())
        co_return;
    const QString owner = QString::fromStdString(*client.userId());
    const int generation = MatrixService::instance().sessionGeneration();
    if (client_ != &client || owner_ != owner || generation_ != generation) {
        client_ = &client;
        owner_ = owner;
        generation_ = generation;
        baselined_ = false;
        known_.clear();
    }
    const auto devices = co_await encryption->getDevicesDeduped();
    // The session may have changed during the await, so a late list is dropped. A failed load
    // leaves baselined_ as it was, and a first look stays silent when it is repeated.
    if (!devices || generation_ != generation || client_ != &client)
        co_return;
    for (const auto& device : *devices) {
        const QString id = QString::fromStdString(device.deviceId);
        if (known_.contains(id))
            continue;
        // Ids are never removed singly: {A, B} then {A, B, C} reports C once, and C stays quiet if
        // it leaves and returns.
        known_.insert(id);
        if (baselined_ && device.deviceId != *client.deviceId())
            Q_EMIT newDevice(owner, id);
    }
    baselined_ = true;
}

} // namespace tessaly::core
