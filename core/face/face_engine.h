#pragma once

#include "core/face/detected_face.h"

#include <QCoroTask>
#include <QImage>
#include <optional>
#include <vector>

namespace tessaly::core {

// A face with its identity vector: 128 values of Euclidean length 1.
struct FaceEmbedding {
    DetectedFace face;
    std::vector<float> embedding;
};

enum class PadStatus { passed, failed, notEvaluated };

// Whether a face is a live one; `score` is the real-face probability, none
// when the check could not run (which is never a pass).
struct PadEvaluationResult {
    PadStatus status = PadStatus::notEvaluated;
    std::optional<double> score;
};

inline constexpr std::size_t kMaxAnalyzedFaces = 20;

// Finds faces and turns them into identity vectors.
class FaceEngine {
public:
    virtual ~FaceEngine() = default;
    // The faces of the image in its pixels, highest score first.
    virtual QCoro::Task<std::vector<DetectedFace>> detect(QImage image) = 0;
    // The unit identity vector of one face of the image.
    virtual QCoro::Task<std::vector<float>> embed(QImage image, DetectedFace face) = 0;
    // Whether one face of the image is live; an engine without an
    // anti-spoofing model leaves it not evaluated.
    virtual QCoro::Task<PadEvaluationResult> evaluatePad(QImage image, DetectedFace face);
    // The first 20 faces of `detect`, each with its vector; each step is a
    // task of its own, so other callers may run between them.
    QCoro::Task<std::vector<FaceEmbedding>> analyze(QImage image);
};

} // namespace tessaly::core
