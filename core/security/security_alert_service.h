#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class SharedCompletion;

// A device this computer has not seen on the own account before.
struct NewDeviceLoginAlert {
    QString deviceId;
    // "Thiết bị mới" when the device has no name.
    QString displayName;
    std::optional<QString> lastSeenIp;
    std::optional<QDateTime> lastSeenAt;
    QPointer<platform::matrix::MatrixClient> client;
    // The sign-in the alert was made for (see ownerFor).
    QString owner;
    int sessionGeneration = 0;
};

// Compared by identity: a presenter holds the very alert it claimed.
using NewDeviceAlert = std::shared_ptr<const NewDeviceLoginAlert>;

// Our own cross-signing identity, once trusted, was replaced by one this
// device has no proof of, as by a reset elsewhere.
struct OwnIdentityChange {
    QString masterKey;
    QPointer<platform::matrix::MatrixClient> client;
    QString owner;
    int sessionGeneration = 0;
};

// Raises an alert for every device that signs in to the own account after
// this computer first saw the account's devices, holds it until it was shown
// (also across restarts) and lets one alert be shown at a time, the own
// identity change's among them. Its state belongs to one client, sign-in and
// session generation; alerts of an older one are never shown and every call
// on them does nothing. UI thread only.
class SecurityAlertService : public QObject {
    Q_OBJECT
public:
    // The app's instance lives for the process; tests build their own to
    // stand for the app after a restart.
    SecurityAlertService() = default;
    static SecurityAlertService& instance();

    // SHA-256 hex of homeserver URL, user id and device id joined by "|".
    static QString ownerFor(const platform::matrix::MatrixClient& client);

    // Compares the server's device list with the known one; never fails.
    // One check runs at a time; calls during it cause one more run after it.
    QCoro::Task<void> checkNewDevices(platform::matrix::MatrixClient& client);

    // The current alerts not on screen, oldest first.
    QList<NewDeviceAlert> pendingAlerts() const;
    bool isCurrentAlert(const NewDeviceAlert& alert) const;

    // True, and the alert is on screen, when no other alert is.
    bool claimPresentation(const NewDeviceAlert& alert);
    void releasePresentation(const NewDeviceAlert& alert);
    // The user saw the alert: it is never raised again.
    void markPresented(const NewDeviceAlert& alert);
    // The user said the device is theirs: it gets room keys from now on,
    // verified or not. Its keys are fetched first when not known yet; never fails.
    QCoro::Task<void> confirmOwnDevice(NewDeviceAlert alert);

    // The own identity change until the user saw it (also across restarts)
    // or it was proved ours; none while it is on screen. Only verifying
    // makes the new identity ours: the alert has nothing to accept.
    std::optional<OwnIdentityChange> pendingOwnIdentityChange() const;
    bool isCurrentOwnIdentityChange(const OwnIdentityChange& change) const;
    // It shares the one place on screen with the device alerts.
    bool claimOwnIdentityPresentation(const OwnIdentityChange& change);
    void releaseOwnIdentityPresentation(const OwnIdentityChange& change);
    // The user saw it: that master key is never alerted again.
    void markOwnIdentityPresented(const OwnIdentityChange& change);

    // Signs the device out, answering the server's password stage with the
    // account password; false when that failed or the session changed.
    QCoro::Task<bool> kickDevice(platform::matrix::MatrixClient& client, QString deviceId, QString password);

Q_SIGNALS:
    // Every pending alert after each check; listeners that start later read pendingAlerts().
    void newDeviceAlert(const tessaly::core::NewDeviceAlert& alert);
    // After each check while one is pending, when the crypto layer finds it
    // and when the screen is free for it; read pendingOwnIdentityChange().
    void ownIdentityChanged();

private:
    bool current(const platform::matrix::MatrixClient* client, const QString& owner, int generation) const;
    bool holds(const NewDeviceAlert& alert) const;
    void rebind(platform::matrix::MatrixClient& client, const QString& owner, int generation);
    QCoro::Task<void> checkWithTrailing(QPointer<platform::matrix::MatrixClient> client, QString owner, int generation);
    QCoro::Task<void> check(QPointer<platform::matrix::MatrixClient> client, QString owner, int generation);
    QCoro::Task<void> compare(QPointer<platform::matrix::MatrixClient> client, QString owner, int generation);
    void savePending(const QString& owner);
    // Marks the alert's device as the user's; false when its keys are not known.
    bool confirmNow(const NewDeviceAlert& alert) const;
    QStringList pendingIds() const;
    void followIdentityChanges(platform::matrix::MatrixClient& client);
    void publishOwnIdentityChange();

    QList<NewDeviceAlert> pending_;
    // The own device, shown alerts and signed-out devices: never alerted again.
    QSet<QString> handled_;
    QSet<QString> presenting_;
    QSet<QString> known_;
    QPointer<platform::matrix::MatrixClient> boundClient_;
    QString boundUserId_;
    QString boundOwner_;
    int boundGeneration_ = -1;
    std::shared_ptr<SharedCompletion> inFlight_;
    bool trailingRequested_ = false;
    bool presentingOwnIdentity_ = false;
    QMetaObject::Connection identityConnection_;
};

} // namespace tessaly::core
