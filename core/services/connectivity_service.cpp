#include "core/services/connectivity_service.h"

namespace tessaly::core {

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
    if (consecutiveErrors_ == 0 && lastError_.isEmpty())
        return;
    consecutiveErrors_ = 0;
    lastError_.clear();
    recompute();
}

void ConnectivityService::reportSyncError(const QString& cause)
{
    lastError_ = cause;
    ++consecutiveErrors_;
    recompute();
}

void ConnectivityService::recompute()
{
    // One failed sync is often a blip; two in a row mean the server is gone.
    const auto next = consecutiveErrors_ >= 2 ? ConnectionStatus::offline : ConnectionStatus::online;
    if (next == published_)
        return;
    published_ = next;
    Q_EMIT statusChanged(next);
}

} // namespace tessaly::core
