#pragma once

#include "core/face/detected_face.h"
#include "core/face/similarity_transform.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <optional>
#include <vector>

namespace tessaly::core {

inline constexpr int kDetectorSide = 640;
inline constexpr int kAlignedSide = 112;
inline constexpr int kPatchSide = 80;
inline constexpr std::size_t kDetectorInputSize = 3 * kDetectorSide * kDetectorSide;
inline constexpr std::size_t kRecognizerInputSize = 3 * kAlignedSide * kAlignedSide;
inline constexpr std::size_t kPatchInputSize = 3 * kPatchSide * kPatchSide;

// The detector's frame: premultiplied RGBA bytes and the detector pixels per
// image pixel.
struct Letterbox {
    QByteArray rgba;
    double scale = 1;
};

// The image (or `region` of it) drawn smoothly at the top left of a black
// 640×640 frame, at `scale` or else the largest scale that fits.
Letterbox letterboxRgba(const QImage& image, std::optional<double> scale = std::nullopt,
                        std::optional<QRectF> region = std::nullopt);

// Planar float copies of the colour bytes (alpha dropped), each written into
// a buffer of its exact size in one pass.
std::vector<float> rgbaToBgrPlanar(const QByteArray& rgba);
std::vector<float> rgbaToRgbPlanar(const QByteArray& rgba);

// The 112×112 crop the transform maps the image onto; unreached parts black.
QByteArray alignedFaceRgba(const QImage& image, const SimilarityTransform& transform);

// The part of the image the anti-spoofing patch is cut from.
QRectF miniFasNetPatchRect(const QSizeF& imageSize, const DetectedFace& face);
// The anti-spoofing model's 80×80 planar BGR input: the face box enlarged
// 2.7 times (less when the image is too small), moved back inside the image.
std::vector<float> miniFasNetPatchBgr(const QImage& image, const DetectedFace& face);

} // namespace tessaly::core
