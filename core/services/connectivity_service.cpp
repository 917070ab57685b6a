/*
 * Turns reports about syncing and storage into one connection status with a message and a hint for
 * the user. The report methods change the raw state (last result, error count, storage problem)
 * and then call recompute, which derives the status and signals it only when it differs from the
 * one held. A storage problem hides any sync error until it is cleared.
 */
#include "core/services/connectivity_service.h"

#include <QHashFunctions>

namespace tessaly::core {

const ConnectionStatus ConnectionStatus::online{};

QString ConnectionStatus::message() const
{
    switch (quality) {
    case ConnectionQuality::online:
        return QStringLiteral("Đã kết nối");
    case ConnectionQuality::syncError:
        return QStringLiteral("Mất kết nối tới máy chủ Tessaly");
    case ConnectionQuality::offline:
        return QStringLiteral("Không có kết nối Internet");
    case ConnectionQuality::storageError:
        switch (storage) {
        case StorageProblem::full:
            return QStringLiteral("Không thể lưu dữ liệu: bộ nhớ đầy");
        case StorageProblem::readOnly:
            return QStringLiteral("Không thể lưu dữ liệu: thư mục chỉ đọc");
        // A storage error that names no cause still needs a sentence, so it shares the general
        // write-failure text.
        case StorageProblem::none:
        case StorageProblem::unwritable:
            return QStringLiteral("Không thể lưu dữ liệu: lỗi ghi bộ nhớ");
        }
    }
    return {};
}

QString ConnectionStatus::hint() const
{
    switch (quality) {
    case ConnectionQuality::online:
        return {};
    case ConnectionQuality::syncError:
        // Three attempts add "(lần 3)" before the dots; a status with no attempts shows the
        // sentence without a count.
        return QStringLiteral("Đang thử kết nối lại")
            + (attempts >= 1 ? QStringLiteral(" (lần %1)").arg(attempts) : QString()) + QStringLiteral("...");
    case ConnectionQuality::offline:
        return QStringLiteral("Vui lòng kiểm tra Wi-Fi hoặc dữ liệu di động. Tin nhắn sẽ được gửi lại khi có mạng.");
    case ConnectionQuality::storageError:
        return {};
    }
    return {};
}

size_t qHash(const ConnectionStatus& status, size_t seed)
{
    // Whether an error exists is hashed apart from its text, because a missing error and an empty
    // one are unequal but give the same string here.
    return qHashMulti(seed, static_cast<int>(status.quality), status.lastError.value_or(QString()),
                      status.lastError.has_value(), status.attempts, static_cast<int>(status.storage));
}

ConnectivityService& ConnectivityService::instance()
{
    static ConnectivityService service;
    return service;
}

void ConnectivityService::initialize()
{
    if (initialized_)
        return;
    initialized_ = true;
    recompute();
}

void ConnectivityService::reportSyncSuccess()
{
    // Repeated successes stop here; a single earlier error or a storage problem still has to be
    // reset below.
    if (lastSyncOk_ && consecutiveErrors_ == 0 && storage_ == StorageProblem::none)
        return;
    lastSyncOk_ = true;
    lastError_.reset();
    consecutiveErrors_ = 0;
    storage_ = StorageProblem::none;
    recompute();
}

void ConnectivityService::reportStoreFailure(StorageProblem problem)
{
    // Sync errors reported later leave this in place; only a success or another store report
    // changes it.
    storage_ = problem;
    recompute();
}

void ConnectivityService::reportSyncError(const std::optional<QString>& error)
{
    lastSyncOk_ = false;
    lastError_ = error;
    // The first error in a row gives 1 and the status stays online; the second gives 2 and turns
    // it into syncError. A third signals again, since the attempts shown go from 2 to 3.
    ++consecutiveErrors_;
    recompute();
}

ConnectionStatus ConnectivityService::resolveStatus(int consecutiveErrors, const std::optional<QString>& lastError,
                                                    bool lastSyncOk)
{
    // One failed sync is often a blip; two in a row mean the server is gone.
    if (lastSyncOk || consecutiveErrors < 2)
        return ConnectionStatus::online;
    return {ConnectionQuality::syncError, lastError, consecutiveErrors};
}

QMetaObject::Connection ConnectivityService::statusStream(
    QObject* context, const std::function<void(const ConnectionStatus&)>& listener)
{
    listener(status_);
    return connect(this, &ConnectivityService::statusChanged, context, listener);
}

void ConnectivityService::recompute()
{
    // What was received but not kept outweighs a server that is slow to answer.
    ConnectionStatus next = storage_ != StorageProblem::none
        ? ConnectionStatus{ConnectionQuality::storageError, std::nullopt, 0, storage_}
        : resolveStatus(consecutiveErrors_, lastError_, lastSyncOk_);
    // The comparison covers all fields, so a new error text or attempt count is a change even when
    // the quality stays the same.
    if (next == status_)
        return;
    status_ = std::move(next);
    Q_EMIT statusChanged(status_);
}

} // namespace tessaly::core
