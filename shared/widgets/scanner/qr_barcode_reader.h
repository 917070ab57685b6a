#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tessaly::widgets {

// One QR code found in a picture: its content bytes as encoded (no text
// conversion) and the decoder's text reading of them.
struct ScannedBarcode {
    QByteArray bytes;
    QString text;
};

// Every QR code the decoder finds in the picture, in its order.
std::vector<ScannedBarcode> readQrCodes(const QImage& image);

// The codes as the scanners hand them to their views: a list of {bytes, text}.
QVariantList detection(const std::vector<ScannedBarcode>& codes);

} // namespace tessaly::widgets
