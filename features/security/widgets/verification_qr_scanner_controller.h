#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::security {

// What the verification scanner makes of the camera's detections: the first
// code whose raw bytes give a Matrix QR payload is handed over, once for
// this scanner; a code without raw bytes is refused with a message.
class VerificationQrScannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool handled READ handled NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    using QObject::QObject;

    bool handled() const { return handled_; }
    QString errorText() const { return errorText_; }

    // One detection: a list of {bytes, text} in the scanner's order.
    Q_INVOKABLE void handleDetect(const QVariantList& barcodes);

Q_SIGNALS:
    void changed();
    void payload(const QByteArray& bytes);

private:
    bool handled_ = false;
    QString errorText_;
};

} // namespace tessaly::features::security
