#pragma once

#include "core/security/security_alert_service.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// "Chưa xác thực · Hoạt động cuối " with the time (or "Vừa xong"), the
// address when known and the device id.
QString newDeviceDetailLine(const core::NewDeviceLoginAlert& alert);

// The new-device alerts of the own account, one dialog at a time: "it was
// me" opens the device's verification, "not me" signs it out after a
// confirmation. An alert of another account or session vanishes at once.
class NewDeviceAlertController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    static constexpr int kSweepMs = 100;

    explicit NewDeviceAlertController(QObject* parent = nullptr);
    // Tests hand in their own service.
    explicit NewDeviceAlertController(core::SecurityAlertService& alerts, QObject* parent = nullptr);
    ~NewDeviceAlertController() override;

    bool isOpen() const { return static_cast<bool>(current_); }
    QString displayName() const { return current_ ? current_->displayName : QString(); }
    QString detail() const { return current_ ? newDeviceDetailLine(*current_) : QString(); }
    QString deviceId() const { return current_ ? current_->deviceId : QString(); }
    bool confirming() const { return confirming_; }
    bool busy() const { return busy_; }

    // The dialog is on screen: the alert is never raised again.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void itWasMe();
    Q_INVOKABLE void notMe();
    Q_INVOKABLE void cancelSignOut();
    // The account password answers the homeserver's check.
    Q_INVOKABLE void signOutDevice(const QString& password);

Q_SIGNALS:
    void changed();
    void navigate(const QString& location);
    void reported(const QString& text);

private:
    void presentNext();
    void finish();
    QCoro::Task<void> signOut(core::NewDeviceAlert alert, QString password);

    core::SecurityAlertService& alerts_;
    core::NewDeviceAlert current_;
    bool confirming_ = false;
    bool busy_ = false;
    QTimer sweep_;
};

} // namespace tessaly::features::home
