#pragma once

#include <QElapsedTimer>

namespace tessaly::core {

// Keeps sync alive in the background where the platform allows it; the
// desktop keeps the process running anyway.
class KeepAliveSyncService {
public:
    static KeepAliveSyncService& instance()
    {
        static KeepAliveSyncService service;
        return service;
    }
    bool startService() { return false; }
    bool stopService() { return false; }
    void recordSyncHeartbeat() { heartbeat_.start(); }

private:
    QElapsedTimer heartbeat_;
};

} // namespace tessaly::core
