/*
 * Holds the engine steps that depend on no particular model: analyze chains the virtual detect and
 * embed, and evaluatePad is the answer of an engine without a liveness check.
 */
#include "core/face/face_engine.h"

namespace tessaly::core {

QCoro::Task<std::vector<FaceEmbedding>> FaceEngine::analyze(QImage image)
{
    const std::vector<DetectedFace> faces = co_await detect(image);
    std::vector<FaceEmbedding> result;
    // detect puts the highest scores first, so the limit drops the weakest: of 25 faces the last 5
    // get no vector.
    for (std::size_t i = 0; i < faces.size() && i < kMaxAnalyzedFaces; ++i) {
        std::vector<float> embedding = co_await embed(image, faces[i]);
        result.push_back({faces[i], std::move(embedding)});
    }
    co_return result;
}

QCoro::Task<PadEvaluationResult> FaceEngine::evaluatePad(QImage, DetectedFace)
{
    // The default result is notEvaluated without a score, so it cannot be taken for a pass.
    co_return PadEvaluationResult{};
}

} // namespace tessaly::core
