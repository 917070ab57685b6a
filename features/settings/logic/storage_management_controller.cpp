/*
 * Measures the media cache and clears the caches in coroutines, showing their progress through two
 * flags and the changed signal. A clear ends with the same load that reload starts, so cleared is
 * emitted after the new figures are in. Each coroutine watches the controller through a QPointer,
 * since the page may close while it is suspended.
 */
#include "features/settings/logic/storage_management_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/services/guarded_zone.h"
#include "platform/ui/network_image_loader.h"

#include <QPixmapCache>
#include <QPointer>

namespace tessaly::features::settings {
namespace {

constexpr double kBytesPerMegabyte = 1'048'576.0;

} // namespace

StorageManagementController::StorageManagementController(QObject* parent) : QObject(parent) {}

QString StorageManagementController::formatMB(double megabytes)
{
    if (megabytes < 0.1)
        return QStringLiteral("0.0 MB");
    if (megabytes >= 1024)
        return QString::number(megabytes / 1024, 'f', 2) + QStringLiteral(" GB");
    return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
}

QString StorageManagementController::formatBytes(qint64 bytes)
{
    // Dividing by a double keeps the fraction: 1,572,864 bytes become 1.5 and print as "1.5 MB",
    // and 1,610,612,736 become 1536 and print as "1.50 GB".
    return formatMB(double(bytes) / kBytesPerMegabyte);
}

QString StorageManagementController::fileCountText() const
{
    return QStringLiteral("Bộ nhớ đệm (") + QString::number(stats_.fileCount) + QStringLiteral(" tệp)");
}

void StorageManagementController::reload()
{
    core::spawn(loadStats());
}

QCoro::Task<void> StorageManagementController::loadStats()
{
    QPointer<StorageManagementController> self(this);
    loading_ = true;
    Q_EMIT changed();
    const core::MediaCacheStats stats = co_await core::LocalMediaCacheService::instance().getCacheStats();
    // The result waits in a local until this test, because writing to a member of a destroyed
    // controller would corrupt memory.
    if (!self)
        co_return;
    stats_ = stats;
    loading_ = false;
    Q_EMIT changed();
}

void StorageManagementController::clearCache()
{
    if (clearing_)
        return;
    // Set before the coroutine starts, so a second call made during the clear stops at the test
    // above.
    clearing_ = true;
    Q_EMIT changed();
    core::spawn(runClear());
}

QCoro::Task<void> StorageManagementController::runClear()
{
    QPointer<StorageManagementController> self(this);
    // The decoded pictures first, those on screen included.
    platform::NetworkImageLoader::instance().clearMemory();
    QPixmapCache::clear();
    co_await core::LocalMediaCacheService::instance().clearUserCache(core::MatrixService::instance().userId());
    // Comes before the test for the controller, as this store does not belong to the page and is
    // to be emptied even if the page has closed.
    core::LocalDecryptedMessageStore::instance().clearMemoryCache();
    if (!self)
        co_return;
    co_await loadStats();
    // Tested again because loadStats also suspends, and returns normally when the controller is
    // gone. Until here clearing_ stays true, so no new clear begins while the figures are being
    // read.
    if (!self)
        co_return;
    clearing_ = false;
    Q_EMIT changed();
    Q_EMIT cleared();
}

} // namespace tessaly::features::settings
