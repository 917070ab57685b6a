#pragma once

#include <QByteArrayView>
#include <QImage>

#include <stdexcept>
#include <string>

namespace tessaly::platform::ui {

// The bytes cannot be drawn as a QR code; the message says why.
class QrImageError : public std::runtime_error {
public:
    explicit QrImageError(const std::string& what) : std::runtime_error(what) {}
};

// The QR code of `bytes` as one 8-bit segment at error correction level L, in
// the smallest version that holds it: one pixel per module, black on
// transparent, without the quiet zone, for the view to scale without
// smoothing onto its background and padding. Throws QrImageError when the
// bytes are empty or do not fit version 40.
QImage qrCodeImage(QByteArrayView bytes);

} // namespace tessaly::platform::ui
