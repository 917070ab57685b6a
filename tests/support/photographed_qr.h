#pragma once

#include "platform/ui/qr_image.h"

#include <QImage>
#include <QPainter>

namespace tessaly::testing {

// A QR code as a camera sees it: dark modules on white, a quiet zone round it.
inline QImage photographedQr(const QByteArray& bytes)
{
    const QImage code = platform::ui::qrCodeImage(bytes);
    constexpr int scale = 6;
    constexpr int quiet = 4;
    QImage image((code.width() + 2 * quiet) * scale, (code.height() + 2 * quiet) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(QRectF(quiet * scale, quiet * scale, code.width() * scale, code.height() * scale), code);
    return image;
}

} // namespace tessaly::testing
