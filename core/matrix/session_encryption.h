#pragma once

#include "platform/matrix/matrix_client.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// The encryption services above the session core, as the session calls
// them at its fixed moments (after a sign-in, a restore or a switch; after
// sync started; at logout). The app installs them; without them the
// session runs without end-to-end encryption services.
class SessionEncryption {
public:
    virtual ~SessionEncryption() = default;

    virtual QCoro::Task<void> initializeEncryption() = 0;
    // Whether keys kept elsewhere could be restored on this device.
    virtual QCoro::Task<bool> shouldPromptForRecovery() = 0;
    // The own devices as the server lists them, shared for a few seconds.
    virtual QCoro::Task<std::optional<std::vector<platform::matrix::DeviceInfo>>> getDevicesDeduped() = 0;
    virtual QCoro::Task<void> updateDeviceDisplayName(QString deviceId, QString name) = 0;
    // Raises an alert for devices new on the own account; never fails.
    virtual QCoro::Task<void> checkNewDevices(platform::matrix::MatrixClient& client) = 0;
    // Decrypted messages kept for the account; none: for every account.
    virtual QCoro::Task<void> forgetDecryptedMessages(std::optional<QString> userId) = 0;
};

} // namespace tessaly::core
