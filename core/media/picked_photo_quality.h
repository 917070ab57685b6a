#pragma once

#include <QByteArray>
#include <optional>

class QImage;

namespace tessaly::core {

// The system pickers' image quality for photos.
inline constexpr int kPickImageQuality = 85;

// A JPEG picture re-encoded at kPickImageQuality, upright as it is meant to
// be seen (the written file carries no orientation tag); none for bytes
// that are no JPEG or do not decode. A picker of its own may ask for another quality.
std::optional<QByteArray> jpegAtPickQuality(const QByteArray& bytes, int quality = kPickImageQuality);
// The picture as a JPEG at kPickImageQuality; none when it cannot be written.
std::optional<QByteArray> encodeJpegAtPickQuality(const QImage& image, int quality = kPickImageQuality);

} // namespace tessaly::core
