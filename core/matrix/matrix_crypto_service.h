#pragma once

#include "platform/matrix/matrix_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

class MatrixService;

// End-to-end encryption of the current client.
class MatrixCryptoService {
public:
    static MatrixCryptoService& instance();

    QCoro::Task<void> initializeEncryption();
    // Whether keys kept elsewhere could be restored on this device.
    QCoro::Task<bool> shouldPromptForRecovery();
    // The own devices, from a cache younger than five seconds.
    QCoro::Task<std::optional<std::vector<platform::matrix::DeviceInfo>>> getDevicesDeduped();
    QCoro::Task<void> updateDeviceDisplayName(QString deviceId, QString name);

private:
    explicit MatrixCryptoService(MatrixService& session) : session_(session) {}

    MatrixService& session_;
    std::optional<std::vector<platform::matrix::DeviceInfo>> devices_;
    const platform::matrix::MatrixClient* devicesClient_ = nullptr;
    QDateTime devicesAt_;
};

} // namespace tessaly::core
