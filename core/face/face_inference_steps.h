#pragma once

#include "core/face/detected_face.h"
#include "core/face/face_engine.h"

#include <QImage>
#include <vector>

namespace tessaly::plugins {
class InferencePlugin;
}

namespace tessaly::core {

// One task's work on the runtime, blocking; the engine runs each off the UI
// thread, one at a time. Every tensor made is released, also on failure.

// Faces in image pixels; faces under 64 detector pixels are looked at again
// in a closer pass around them.
std::vector<DetectedFace> detectFaces(plugins::InferencePlugin& runtime, int detector, const QImage& image);
// The unit identity vector of the aligned face.
std::vector<float> embedFace(plugins::InferencePlugin& runtime, int recognizer, const QImage& image,
                             const DetectedFace& face);
// Passed from a real-face probability of 0.7; fewer than three scores is
// not evaluated. Runtime failures are raised.
PadEvaluationResult evaluateFacePad(plugins::InferencePlugin& runtime, int antiSpoofing, const QImage& image,
                                    const DetectedFace& face);

} // namespace tessaly::core
