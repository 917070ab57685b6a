/*
 * Declares the QML type whose read-only properties mirror the encryption state and share one
 * change signal, so a single update makes QML read them all again. It also offers a check of the
 * setup and a way to skip it.
 */
#pragma once

#include "features/security/screens/security_screen_controller.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::security {

// The encryption state holder as the status screens read it.
class E2EEStatusController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    // "unknown", "needsSetup", "needsVerification", "complete" or "error".
    Q_PROPERTY(QString setupState READ setupState NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasCrossSigningKeys READ hasCrossSigningKeys NOTIFY changed)
    Q_PROPERTY(QString recoveryKey READ recoveryKey NOTIFY changed)
    Q_PROPERTY(int unverifiedDeviceCount READ unverifiedDeviceCount NOTIFY changed)

public:
    explicit E2EEStatusController(QObject* parent = nullptr);
    // Takes the container to listen on; the QML constructor passes the view's container to this
    // one.
    E2EEStatusController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString setupState() const;
    bool loading() const;
    QString error() const;
    bool hasCrossSigningKeys() const;
    QString recoveryKey() const;
    int unverifiedDeviceCount() const;

    Q_INVOKABLE void checkSetupStatus();
    Q_INVOKABLE void skipSetup();

Q_SIGNALS:
    void changed();

private:
    // Holds the listener on the provider. Its callback captures this, so it must not outlive the
    // controller.
    platform::Subscription subscription_;
};

} // namespace tessaly::features::security
