#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

enum class ConnectionQuality { online, syncError, offline, storageError };

// Why the device's own store takes no writes.
enum class StorageProblem { none, full, readOnly, unwritable };

// What the connection banner shows.
struct ConnectionStatus {
    ConnectionQuality quality = ConnectionQuality::online;
    std::optional<QString> lastError;
    int attempts = 0;
    StorageProblem storage = StorageProblem::none;

    // A storage error says all in its message and has no hint.
    QString message() const;
    QString hint() const;
    bool operator==(const ConnectionStatus&) const = default;

    static const ConnectionStatus online;
};

size_t qHash(const ConnectionStatus& status, size_t seed = 0);

// The app's view of whether the homeserver is reachable, fed by the sync loop.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static ConnectivityService& instance();

    void initialize();
    void reportSyncSuccess();
    void reportSyncError(const std::optional<QString>& error);
    // The sync's answer reached the device but could not be stored; the
    // next fully stored sync (reportSyncSuccess) ends it.
    void reportStoreFailure(StorageProblem problem);

    static ConnectionStatus resolveStatus(int consecutiveErrors, const std::optional<QString>& lastError,
                                          bool lastSyncOk);

    const ConnectionStatus& status() const { return status_; }
    QString lastSyncError() const { return lastError_.value_or(QString()); }

    // Hands the current status to the listener at once, then every change,
    // for as long as context lives or the connection is kept.
    QMetaObject::Connection statusStream(QObject* context,
                                         const std::function<void(const ConnectionStatus&)>& listener);

Q_SIGNALS:
    void statusChanged(const tessaly::core::ConnectionStatus& status);

private:
    void recompute();

    ConnectionStatus status_ = ConnectionStatus::online;
    bool initialized_ = false;
    bool lastSyncOk_ = true;
    std::optional<QString> lastError_;
    int consecutiveErrors_ = 0;
    StorageProblem storage_ = StorageProblem::none;
};

} // namespace tessaly::core
