#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

namespace tessaly::features::security {

// The account's other devices that are not verified yet, each a way into
// its emoji verification. A failed load says why and offers a retry; it
// never passes for a list with nothing left to verify.
class DeviceVerificationListController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Maps with deviceId, displayName ("Thiết bị không tên" without one),
    // idText ("Unknown" without an id), icon and phone (the blue tint).
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    // Why the last load failed; empty after a load that worked.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit DeviceVerificationListController(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    QVariantList devices() const { return devices_; }
    QString errorText() const { return errorText_; }

    Q_INVOKABLE void load();
    // Opens the verification of that device; nothing without an id.
    Q_INVOKABLE void startVerification(const QString& deviceId);

Q_SIGNALS:
    void changed();
    void verificationRequested(const QString& deviceId);

private:
    QCoro::Task<void> runLoad();

    bool loading_ = true;
    QVariantList devices_;
    QString errorText_;
};

} // namespace tessaly::features::security
