#include "core/matrix/matrix_crypto_service.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {

MatrixCryptoService& MatrixCryptoService::instance()
{
    static MatrixCryptoService service(MatrixService::instance());
    return service;
}

QCoro::Task<void> MatrixCryptoService::initializeEncryption()
{
    std::exception_ptr failure;
    try {
        auto& client = session_.client();
        const QString userId = QString::fromStdString(client.userId().value_or(std::string()));
        co_await MatrixSecureStore::shared().getOrCreatePickleKey(userId);
        debugConsole(QStringLiteral("✅ E2EE initialized for ") + userId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ E2EE initialization failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> MatrixCryptoService::shouldPromptForRecovery()
{
    // Nothing can be restored before this device can hold secret storage keys.
    co_return false;
}

QCoro::Task<std::optional<std::vector<platform::matrix::DeviceInfo>>> MatrixCryptoService::getDevicesDeduped()
{
    auto& client = session_.client();
    if (devices_ && devicesClient_ == &client && devicesAt_.msecsTo(QDateTime::currentDateTimeUtc()) < 5000)
        co_return devices_;
    auto devices = co_await client.getDevices();
    devices_ = std::move(devices);
    devicesClient_ = &client;
    devicesAt_ = QDateTime::currentDateTimeUtc();
    co_return devices_;
}

QCoro::Task<void> MatrixCryptoService::updateDeviceDisplayName(QString deviceId, QString name)
{
    std::exception_ptr failure;
    try {
        co_await session_.client().setDeviceName(deviceId.toStdString(), name.toStdString());
        devices_.reset();
        debugConsole(QStringLiteral("✅ Device name updated: ") + name);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Failed to update device name: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tessaly::core
