#pragma once

#include "core/face/detected_face.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// Lighting of an aligned face crop.
struct FaceRoiQuality {
    bool tooDark = false;
    bool tooBright = false;
    bool backlit = false;
};

// Whole RGBA pixels; an empty buffer has no lighting fault.
FaceRoiQuality evaluateFaceBrightness(const QByteArray& rgba);

// Whether a camera frame is fit to advance the challenge, with the guidance
// text for the person in front of it.
struct FrameQuality {
    bool faceDetected = false;
    bool multipleFaces = false;
    bool centered = false;
    bool sizeOk = false;
    bool lightingOk = false;
    std::optional<QString> message;

    static FrameQuality evaluate(const std::vector<DetectedFace>& faces, const FaceRoiQuality& lighting,
                                 double frameWidth, double frameHeight);
    bool isValid() const { return faceDetected && !multipleFaces && centered && sizeOk && lightingOk; }
};

} // namespace tessaly::core
