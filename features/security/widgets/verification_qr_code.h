#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::security {

// Draws a verification QR code: the payload's bytes as one byte segment at
// level L, square black modules without gaps, filling the item. When the
// bytes cannot be encoded it draws nothing and says why in `errorText`.
class VerificationQrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY payloadChanged)
    // Modules per side, 0 without a code.
    Q_PROPERTY(int modules READ modules NOTIFY payloadChanged)

public:
    explicit VerificationQrCode(QQuickItem* parent = nullptr);

    QByteArray payload() const { return payload_; }
    void setPayload(const QByteArray& payload);
    QString errorText() const { return errorText_; }
    int modules() const { return code_.width(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void payloadChanged();

private:
    QByteArray payload_;
    QImage code_;
    QString errorText_;
};

} // namespace tessaly::features::security
