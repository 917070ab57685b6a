#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace tessaly::features::security {

// One QR code found in a picture: its content bytes as encoded (no text
// conversion) and the decoder's text reading of them.
struct ScannedBarcode {
    QByteArray bytes;
    QString text;
};

// Every QR code the decoder finds in the picture, in its order.
std::vector<ScannedBarcode> readQrCodes(const QImage& image);

} // namespace tessaly::features::security
