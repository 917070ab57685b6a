/*
 * Encodes a payload into an image with one pixel per module and paints it scaled and centred in
 * the item. setPayload() leaves either an image or an error text, and paint() draws only when
 * there is an image.
 */
#include "features/security/widgets/verification_qr_code.h"

#include "platform/ui/qr_image.h"

#include <QPainter>

namespace tessaly::features::security {

VerificationQrCode::VerificationQrCode(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void VerificationQrCode::setPayload(const QByteArray& payload)
{
    // An equal payload is skipped only after an earlier attempt, so a first empty payload still
    // reaches the encoder.
    if (payload == payload_ && (!code_.isNull() || !errorText_.isEmpty()))
        return;
    payload_ = payload;
    try {
        code_ = platform::ui::qrCodeImage(payload_);
        errorText_.clear();
    } catch (const platform::ui::QrImageError& error) {
        code_ = QImage();
        errorText_ = QString::fromStdString(error.what());
    }
    Q_EMIT payloadChanged();
    update();
}

void VerificationQrCode::paint(QPainter* painter)
{
    if (code_.isNull())
        return;
    // Whole pixels per module where the size allows, so no module blurs.
    const qreal side = std::min(width(), height());
    const int n = code_.width();
    // In a 200 by 200 item, 45 modules get floor(4.44) = 4 pixels each: 180 drawn, with margins of
    // 10. At side 30 the scale is 30 / 45, which fills the side.
    const qreal module = side >= n ? std::floor(side / n) : side / n;
    const qreal drawn = module * n;
    const QRectF target((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, code_);
}

} // namespace tessaly::features::security
