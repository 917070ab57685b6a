#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <memory>

namespace tessaly::core {
class VerificationCoordinator;
}
namespace tessaly::platform::matrix {
class KeyVerification;
}

namespace tessaly::features::security {

// The QR code method of a running verification: our code to be scanned,
// the other device's code scanned, the confirmation once they scanned ours.
// When the verification turns to the emoji, the page hands over to the
// emoji screen. A failed step says so and leaves the page as it was.
class DeviceVerificationQrController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A std::shared_ptr<core::VerificationCoordinator>, as the routes hand it over.
    Q_PROPERTY(QVariant coordinator READ coordinator WRITE setCoordinator NOTIFY coordinatorChanged)
    // "noCoordinator", "success", "confirmation" or "tabs".
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(QByteArray qrCode READ qrCode NOTIFY changed)
    Q_PROPERTY(bool hasQrCode READ hasQrCode NOTIFY changed)
    // Empty while a request to all our devices has no answer.
    Q_PROPERTY(QString otherDeviceId READ otherDeviceId NOTIFY changed)
    // What the last failed step could not do; cleared by the next step.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit DeviceVerificationQrController(QObject* parent = nullptr);

    QVariant coordinator() const { return coordinatorParameter_; }
    void setCoordinator(const QVariant& coordinator);
    QString page() const;
    bool confirming() const { return confirming_; }
    QByteArray qrCode() const;
    bool hasQrCode() const { return !qrCode().isEmpty(); }
    QString otherDeviceId() const;
    QString errorText() const { return errorText_; }

    Q_INVOKABLE void confirmScan();
    // The bytes the scanner read from the other device's screen.
    Q_INVOKABLE void scanned(const QByteArray& payload);

Q_SIGNALS:
    void coordinatorChanged();
    void changed();
    // The other side chose the emoji: the emoji screen takes over.
    void switchToEmojiRequested();

private:
    QCoro::Task<void> runConfirm();
    QCoro::Task<void> runReciprocate(QByteArray payload);
    void onVerificationChanged();
    platform::matrix::KeyVerification* verification() const;

    QVariant coordinatorParameter_;
    std::shared_ptr<core::VerificationCoordinator> coordinator_;
    QMetaObject::Connection listener_;
    bool confirming_ = false;
    QString errorText_;
};

} // namespace tessaly::features::security
