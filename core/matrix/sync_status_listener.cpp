#include "core/matrix/sync_status_listener.h"

#include "core/matrix/local_http_interceptor.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/session_rooms.h"
#include "core/notifications/keep_alive_sync_service.h"
#include "core/services/app_log_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/startup_trace.h"
#include "platform/storage/sqlite_error.h"

namespace tessaly::core {
namespace {

using Status = platform::matrix::SyncStatusUpdate::Status;

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// By the error's type: the texts of connection failures vary with the platform.
bool failureIs(const std::exception_ptr& failure, bool (*kind)(const std::exception&))
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return kind(error);
    } catch (...) {
        return false;
    }
}

// What keeps the store from taking the sync's answer, when that is what failed.
std::optional<StorageProblem> storageProblemOf(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::SqliteError& error) {
        if (error.isDiskFull())
            return StorageProblem::full;
        return error.isReadOnly() ? StorageProblem::readOnly : StorageProblem::unwritable;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

SyncStatusListener::SyncStatusListener(RoomCount rooms, Clock clock)
    : rooms_(std::move(rooms)), clock_(clock ? std::move(clock) : Clock(monotonicMs))
{
}

qint64 SyncStatusListener::now() const
{
    return clock_();
}

void SyncStatusListener::onStatus(const platform::matrix::SyncStatusUpdate& update)
{
    const Status status = update.status;
    const bool failed = update.error || status == Status::error;
    if (status == Status::processing || status == Status::cleaningUp)
        KeepAliveSyncService::instance().recordSyncHeartbeat();
    if (failed || status == Status::waitingForResponse)
        processingSince_.reset();
    if (status == Status::processing)
        processingSince_ = now();
    if (status == Status::cleaningUp) {
        if (const auto since = std::exchange(processingSince_, std::nullopt); since && now() - *since >= 1000)
            AppLogService::warn(QStringLiteral("Giai đoạn sync processing mất ") + QString::number(now() - *since)
                                    + QStringLiteral("ms (") + QString::number(rooms_()) + QStringLiteral(" phòng)"),
                                QStringLiteral("PERF-SYNC"));
    }
    if (failed || status == Status::waitingForResponse || status == Status::processing)
        cleaningUpSince_.reset();
    if (!failed) {
        if (status == Status::cleaningUp) {
            cleaningUpSince_ = now();
        } else if (status == Status::finished) {
            if (const auto since = std::exchange(cleaningUpSince_, std::nullopt); since && now() - *since >= 1000)
                AppLogService::warn(QStringLiteral("Giai đoạn sync cleaningUp mất ") + QString::number(now() - *since)
                                        + QStringLiteral("ms (wall-time, gồm scheduling; chưa xác định tác vụ gây chậm)"),
                                    QStringLiteral("PERF-SYNC"));
            AppLogService::reportNetworkRecovered();
            StartupTrace::mark(QStringLiteral("firstSyncProcessed"));
            AppLogService::matrix(QStringLiteral("Matrix Sync cập nhật thành công (Số phòng: ") + QString::number(rooms_())
                                  + QStringLiteral(")"));
            if (SessionRooms* above = MatrixService::instance().rooms())
                above->syncRoundFinished();
        }
        // Only a round whose answer is stored is a success.
        if (status == Status::finished)
            ConnectivityService::instance().reportSyncSuccess();
        return;
    }
    // A sync stopped on purpose (sign-out, account switch) is no failure.
    if (failureIs(update.failure, &LocalHttpInterceptor::isCancelledByCaller))
        return;
    const QString cause = update.error.value_or(QStringLiteral("sync error"));
    if (const auto problem = storageProblemOf(update.failure)) {
        AppLogService::error(QStringLiteral("Matrix Sync Lỗi: ") + cause, std::nullopt, std::nullopt,
                             QStringLiteral("MATRIX"));
        ConnectivityService::instance().reportStoreFailure(*problem);
        return;
    }
    if (failureIs(update.failure, &LocalHttpInterceptor::isTransientNetworkFailure))
        AppLogService::reportNetworkFailure(cause, QStringLiteral("MATRIX"));
    else
        AppLogService::error(QStringLiteral("Matrix Sync Lỗi: ") + cause, std::nullopt, std::nullopt,
                             QStringLiteral("MATRIX"));
    ConnectivityService::instance().reportSyncError(cause);
}

} // namespace tessaly::core
