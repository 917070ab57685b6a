#pragma once

#include <QByteArray>
#include <optional>

namespace tessaly::features::ai {

inline constexpr int kPickedImageMaxSide = 1920;
inline constexpr int kPickedImageQuality = 85;

// A picked picture as the assistant sends it: turned as its orientation
// says, scaled down to fit 1920 × 1920 pixels (never up), transparency laid
// on white, and encoded as JPEG at quality 85. None when it cannot be decoded.
std::optional<QByteArray> pickedImageJpeg(const QByteArray& bytes);

} // namespace tessaly::features::ai
