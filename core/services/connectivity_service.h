#pragma once

#include <QObject>
#include <QString>

namespace tessaly::core {

enum class ConnectionStatus { online, offline };

// The app's view of whether the homeserver is reachable, fed by the sync loop.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();

    void initialize();
    void reportSyncSuccess();
    void reportSyncError(const QString& cause);

    ConnectionStatus status() const { return published_; }
    QString lastSyncError() const { return lastError_; }

Q_SIGNALS:
    void statusChanged(tessaly::core::ConnectionStatus status);

private:
    void recompute();

    bool initialized_ = false;
    int consecutiveErrors_ = 0;
    QString lastError_;
    ConnectionStatus published_ = ConnectionStatus::online;
};

} // namespace tessaly::core
