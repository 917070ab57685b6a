#pragma once

#include "core/security/security_alert_service.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::features::home {

// The alert that the own account's identity was replaced, once: it leads
// to verifying this device and offers nothing that would accept the new
// identity. An alert of another account or session vanishes at once.
class OwnIdentityAlertController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)

public:
    explicit OwnIdentityAlertController(QObject* parent = nullptr);
    // Tests hand in their own service.
    explicit OwnIdentityAlertController(core::SecurityAlertService& alerts, QObject* parent = nullptr);
    ~OwnIdentityAlertController() override;

    bool isOpen() const { return current_.has_value(); }

    // The dialog is on screen: the change is never alerted again.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void verify();
    Q_INVOKABLE void later();

Q_SIGNALS:
    void changed();
    void navigate(const QString& location);

private:
    void presentNext();
    void finish();

    core::SecurityAlertService& alerts_;
    std::optional<core::OwnIdentityChange> current_;
    QTimer sweep_;
};

} // namespace tessaly::features::home
