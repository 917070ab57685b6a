/*
 * Turns the raw detector outputs of three grid sizes into face boxes with landmarks, in pixels of
 * a 640×640 input. Candidates from all strides go into one list, which is then thinned so that
 * overlapping hits on the same face leave the best-scored one.
 */
#include "core/face/yunet_decoding.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {
namespace {

const std::vector<double>* output(const DetectorOutputs& outputs, const char* prefix, int stride)
{
    const auto found = outputs.find(QString::fromLatin1(prefix) + QString::number(stride));
    return found == outputs.end() ? nullptr : &found->second;
}

double valueAt(const std::vector<double>& values, std::size_t index)
{
    return index < values.size() ? values[index] : 0.0;
}

// Adds nothing for a stride unless all four of its outputs are present.
void decodeStride(const DetectorOutputs& outputs, int stride, std::vector<DetectedFace>& faces)
{
    const std::vector<double>* cls = output(outputs, "cls_", stride);
    const std::vector<double>* obj = output(outputs, "obj_", stride);
    const std::vector<double>* bbox = output(outputs, "bbox_", stride);
    const std::vector<double>* kps = output(outputs, "kps_", stride);
    if (!cls || !obj || !bbox || !kps)
        return;
    // Gives 80, 40 and 20 cells per side for strides 8, 16 and 32.
    const int cells = 640 / stride;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const std::size_t q = std::size_t(row) * cells + column;
            // Cells are stored row by row, so once one index is past the end, all later ones are
            // too.
            if (q >= cls->size())
                return;
            // The geometric mean of both clamped scores: 0.9 and 0.4 give 0.6.
            const double score = std::sqrt(std::clamp(valueAt(*cls, q), 0.0, 1.0)
                                           * std::clamp(valueAt(*obj, q), 0.0, 1.0));
            if (score < kDetectionScoreThreshold)
                continue;
            DetectedFace face;
            // Offsets are in cells: at stride 16, column 10 with offset 0.5 gives a centre of 168.
            // A raw width of 0 means exp(0) · 16 = 16 pixels, so the left edge is 160.
            const double centreX = (valueAt(*bbox, 4 * q) + column) * stride;
            const double centreY = (valueAt(*bbox, 4 * q + 1) + row) * stride;
            face.width = std::exp(valueAt(*bbox, 4 * q + 2)) * stride;
            face.height = std::exp(valueAt(*bbox, 4 * q + 3)) * stride;
            face.x = centreX - face.width / 2;
            face.y = centreY - face.height / 2;
            for (std::size_t p = 0; p < 5; ++p) {
                face.landmarks[2 * p] = (valueAt(*kps, 10 * q + 2 * p) + column) * stride;
                face.landmarks[2 * p + 1] = (valueAt(*kps, 10 * q + 2 * p + 1) + row) * stride;
            }
            face.score = score;
            faces.push_back(face);
        }
    }
}

} // namespace

std::vector<DetectedFace> decodeYuNet(const DetectorOutputs& outputs)
{
    std::vector<DetectedFace> faces;
    for (const int stride : {8, 16, 32})
        decodeStride(outputs, stride, faces);
    return nonMaxSuppression(faces);
}

double intersectionOverUnion(const DetectedFace& first, const DetectedFace& second)
{
    // Clamped at zero, since two boxes apart on both axes would otherwise multiply two negatives
    // into a false overlap.
    const double overlapWidth = std::max(0.0, std::min(first.x + first.width, second.x + second.width)
                                                  - std::max(first.x, second.x));
    const double overlapHeight = std::max(0.0, std::min(first.y + first.height, second.y + second.height)
                                                   - std::max(first.y, second.y));
    const double intersection = overlapWidth * overlapHeight;
    // Two 10×10 boxes shifted sideways by 5 share 50 of 150, about 0.33.
    const double unionArea = first.width * first.height + second.width * second.height - intersection;
    return unionArea > 0 ? intersection / unionArea : 0.0;
}

std::vector<DetectedFace> nonMaxSuppression(const std::vector<DetectedFace>& faces)
{
    std::vector<DetectedFace> sorted = faces;
    // A stable sort keeps equal scores in input order, so the result is repeatable.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DetectedFace& a, const DetectedFace& b) { return a.score > b.score; });
    std::vector<DetectedFace> kept;
    for (const DetectedFace& face : sorted) {
        if (kept.size() >= kMaxDetectedFaces)
            break;
        // Compares with kept faces only: a box already dropped suppresses no other.
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&face](const DetectedFace& other) {
            return intersectionOverUnion(face, other) > kSuppressionOverlap;
        });
        if (!overlaps)
            kept.push_back(face);
    }
    return kept;
}

} // namespace tessaly::core
