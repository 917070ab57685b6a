#pragma once

#include "core/face/detected_face.h"

#include <QString>
#include <map>
#include <vector>

namespace tessaly::core {

// Each detector output by name, flattened.
using DetectorOutputs = std::map<QString, std::vector<double>>;

inline constexpr double kDetectionScoreThreshold = 0.6;
inline constexpr double kSuppressionOverlap = 0.3;
inline constexpr std::size_t kMaxDetectedFaces = 50;

// The faces of the detector's cls_/obj_/bbox_/kps_ outputs of strides 8, 16
// and 32, in the 640×640 detector frame, after suppression. A stride with
// one of its four outputs missing gives nothing.
std::vector<DetectedFace> decodeYuNet(const DetectorOutputs& outputs);

double intersectionOverUnion(const DetectedFace& first, const DetectedFace& second);

// Highest score first; a face overlapping a kept one by more than 0.3 is
// dropped; at most 50 are kept.
std::vector<DetectedFace> nonMaxSuppression(const std::vector<DetectedFace>& faces);

} // namespace tessaly::core
