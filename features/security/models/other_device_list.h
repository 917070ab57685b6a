#pragma once

#include "core/security/device_session_info.h"
#include "platform/matrix/matrix_client.h"

#include <QHash>
#include <QString>
#include <vector>

namespace tessaly::features::security {

// One of the account's other devices as the restore screen lists it.
struct OtherDeviceRow {
    QString deviceId;
    QString displayName;
    bool verified = false;
    QString lastSeenIp;
    // Milliseconds since the epoch; 0 when the server gives none.
    long long lastSeenMs = 0;
    bool operator==(const OtherDeviceRow&) const = default;
};

// The devices newest first by last activity (the server's last seen time,
// else the keys' last activity), verified ones first among equal times, then
// by device id. Named by the server's name, else the id, else "Thiết bị".
std::vector<OtherDeviceRow> orderOtherDevices(const std::vector<core::OwnDeviceKeys>& devices,
                                              const QHash<QString, platform::matrix::DeviceInfo>& serverDevices);

// "Hoạt động · Lúc 09:05 (3/7)" in local time.
QString lastSeenText(long long lastSeenMs);

} // namespace tessaly::features::security
