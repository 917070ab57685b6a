#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tessaly::platform {

// The size a picture is decoded at for a target of `targetSize` pixels: its
// shorter side becomes the target, never more than the picture's own.
QSize decodeSizeFor(QSize source, int targetSize);

// A null image when the bytes are not a picture.
QImage decodeImage(const QByteArray& bytes, int targetSize);
// The same, `width` pixels wide (never wider than the picture itself).
QImage decodeImageAtWidth(const QByteArray& bytes, int width);
// The same, fitted into a square of `edge` pixels (never larger than the picture itself).
QImage decodeImageWithin(const QByteArray& bytes, int edge);

} // namespace tessaly::platform
