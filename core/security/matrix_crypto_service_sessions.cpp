#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"

namespace tessaly::core {

using platform::matrix::DeviceInfo;

// Belongs to one client in one session generation: another account's list
// is never served, however fresh.
struct MatrixCryptoService::DeviceListCache {
    const platform::matrix::MatrixClient* client = nullptr;
    int generation = -1;
    std::optional<std::vector<DeviceInfo>> devices;
    QDateTime storedAt;
    std::shared_ptr<SharedCompletion> running;
};

namespace {

constexpr qint64 deviceListLifetimeMs = 5000;

} // namespace

QCoro::Task<std::optional<std::vector<DeviceInfo>>> MatrixCryptoService::getDevicesDeduped()
{
    auto& client = this->client();
    const int generation = session_.sessionGeneration();
    if (!deviceList_ || deviceList_->client != &client || deviceList_->generation != generation) {
        deviceList_ = std::make_shared<DeviceListCache>();
        deviceList_->client = &client;
        deviceList_->generation = generation;
    }
    const std::shared_ptr<DeviceListCache> cache = deviceList_;
    if (cache->devices && cache->storedAt.msecsTo(QDateTime::currentDateTime()) < deviceListLifetimeMs)
        co_return cache->devices;
    if (const std::shared_ptr<SharedCompletion> running = cache->running) {
        co_await SharedCompletion::wait(running);
        co_return cache->devices;
    }
    const auto running = std::make_shared<SharedCompletion>();
    cache->running = running;
    std::exception_ptr failure;
    try {
        std::vector<DeviceInfo> devices = co_await client.getDevices();
        cache->devices = std::move(devices);
        cache->storedAt = QDateTime::currentDateTime();
    } catch (...) {
        failure = std::current_exception();
    }
    if (cache->running == running)
        cache->running.reset();
    running->complete(failure);
    if (failure)
        std::rethrow_exception(failure);
    co_return cache->devices;
}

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
        debugConsole(QStringLiteral("❌ Failed to update device name: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tessaly::core
