// The arithmetic between images and the face models: detector decoding,
// suppression, alignment and the vector helpers.
#include "core/face/face_vector_math.h"
#include "core/face/similarity_transform.h"
#include "core/face/yunet_decoding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly::core {
namespace {

// Checks the numeric steps around the face models on small inputs whose results can be worked out
// by hand. Detector outputs are decoded into boxes with landmarks, overlapping boxes are
// suppressed, and the boxes are mapped back to picture coordinates. The landmarks then give the
// similarity transform used for alignment, and the last test covers softmax and scaling to unit
// length. The tests share no state; the two helpers only build boxes and detector outputs.
DetectedFace box(double x, double y, double width, double height, double score)
{
    DetectedFace face;
    face.x = x;
    face.y = y;
    face.width = width;
    face.height = height;
    face.score = score;
    return face;
}

// Outputs of stride 32 (a 20×20 grid) with one cell set.
DetectorOutputs strideOutputs(int cell, double cls, double obj)
{
    // Each of the 400 cells has one cls, one obj, four bbox and ten kps values. All start at zero,
    // so only the cell set below can score.
    DetectorOutputs outputs{{"cls_32", std::vector<double>(400)},
                            {"obj_32", std::vector<double>(400)},
                            {"bbox_32", std::vector<double>(1600)},
                            {"kps_32", std::vector<double>(4000)}};
    outputs["cls_32"][cell] = cls;
    outputs["obj_32"][cell] = obj;
    return outputs;
}

TEST(FaceDetectorDecoding, ScoresFromPointSixAreDecoded)
{
    struct Case {
        double cls;
        double obj;
        bool decoded;
    };
    // The score is the root of cls times obj, with cls first held to 0..1. 0.5 × 0.72 = 0.36 gives
    // 0.6 and passes; 0.5 × 0.7 = 0.35 gives about 0.592 and does not. 1.4 counts as 1, so 0.36
    // again gives 0.6, and -1 counts as 0.
    for (const Case& c : {Case{0.5, 0.72, true}, Case{0.5, 0.7, false}, Case{1.4, 0.36, true}, Case{-1, 1, false}}) {
        const std::vector<DetectedFace> faces = decodeYuNet(strideOutputs(0, c.cls, c.obj));
        ASSERT_EQ(faces.size(), c.decoded ? 1U : 0U) << c.cls << " " << c.obj;
        if (c.decoded) {
            EXPECT_NEAR(faces[0].score, std::sqrt(std::clamp(c.cls, 0.0, 1.0) * c.obj), 1e-12);
        }
    }
}

TEST(FaceDetectorDecoding, BoxAndLandmarksComeFromTheCell)
{
    // Row 2, column 3 of the stride-32 grid.
    const int cell = 2 * 20 + 3;
    DetectorOutputs outputs = strideOutputs(cell, 0.9, 0.9);
    auto& bbox = outputs["bbox_32"];
    // The first two values shift the centre in cells and the last two are logarithms of the size
    // in cells. The centre is (3.5 × 32, 2.25 × 32) = (112, 72) and the size 2 × 32 by 1 × 32, so
    // the corner is at (80, 56).
    bbox[4 * cell] = 0.5;
    bbox[4 * cell + 1] = 0.25;
    bbox[4 * cell + 2] = std::log(2.0);
    bbox[4 * cell + 3] = 0;
    auto& kps = outputs["kps_32"];
    // Landmarks are offsets from the cell's corner, in cells: the fifth lands at ((3 + 1) × 32, (2
    // - 1) × 32) = (128, 32). The ones left at zero sit on the corner itself, (96, 64).
    kps[10 * cell + 8] = 1;
    kps[10 * cell + 9] = -1;
    const std::vector<DetectedFace> faces = decodeYuNet(outputs);
    ASSERT_EQ(faces.size(), 1U);
    EXPECT_DOUBLE_EQ(faces[0].width, 64);
    EXPECT_DOUBLE_EQ(faces[0].height, 32);
    EXPECT_DOUBLE_EQ(faces[0].x, 3.5 * 32 - 32);
    EXPECT_DOUBLE_EQ(faces[0].y, 2.25 * 32 - 16);
    EXPECT_DOUBLE_EQ(faces[0].landmarks[0], 3 * 32);
    EXPECT_DOUBLE_EQ(faces[0].landmarks[1], 2 * 32);
    EXPECT_DOUBLE_EQ(faces[0].landmarks[8], 4 * 32);
    EXPECT_DOUBLE_EQ(faces[0].landmarks[9], 1 * 32);
}

TEST(FaceDetectorDecoding, StrideWithAMissingOutputGivesNothing)
{
    // Cell 0 has a full score here, so the empty result comes from the missing output alone.
    DetectorOutputs outputs = strideOutputs(0, 1, 1);
    outputs.erase("kps_32");
    EXPECT_TRUE(decodeYuNet(outputs).empty());
    EXPECT_TRUE(decodeYuNet({}).empty());
    // A cls list shorter than the grid stops the stride there.
    DetectorOutputs shortened = strideOutputs(5, 1, 1);
    // Leaves cells 0 to 4, so the scoring cell 5 lies just past the end and must not be read.
    shortened["cls_32"].resize(5);
    EXPECT_TRUE(decodeYuNet(shortened).empty());
}

TEST(FaceSuppression, OverlapAboveThreePointThreeIsDropped)
{
    struct Case {
        double innerWidth;
        std::size_t kept;
    };
    // The small box lies inside the large one, so the union is 100. Width 3 overlaps by 30 / 100 =
    // 0.3 and stays; 3.1 gives 0.31 and goes.
    for (const Case& c : {Case{3, 2}, Case{3.1, 1}}) {
        // The weaker box comes first, so the result depends on ordering by score and not on input
        // order.
        const std::vector<DetectedFace> kept =
            nonMaxSuppression({box(0, 0, c.innerWidth, 10, 0.7), box(0, 0, 10, 10, 0.9)});
        ASSERT_EQ(kept.size(), c.kept) << c.innerWidth;
        EXPECT_DOUBLE_EQ(kept[0].score, 0.9);
    }
    // Two empty boxes have a union of 0, and dividing by it would give NaN.
    EXPECT_DOUBLE_EQ(intersectionOverUnion(box(0, 0, 0, 0, 1), box(0, 0, 0, 0, 1)), 0);
}

TEST(FaceSuppression, KeepsAtMostFiftyHighestFirst)
{
    std::vector<DetectedFace> faces;
    // Boxes 10 wide and 20 apart never overlap, so only the limit removes any: the ten weakest, 0
    // to 9.
    for (int i = 0; i < 60; ++i)
        faces.push_back(box(i * 20.0, 0, 10, 10, 0.6 + i * 0.005));
    const std::vector<DetectedFace> kept = nonMaxSuppression(faces);
    ASSERT_EQ(kept.size(), 50U);
    EXPECT_DOUBLE_EQ(kept.front().x, 59 * 20.0);
    EXPECT_DOUBLE_EQ(kept.back().x, 10 * 20.0);
}

TEST(FaceMappingBack, ScalesThenShiftsBoxAndLandmarks)
{
    DetectedFace face = box(10, 20, 30, 40, 0.8);
    face.landmarks = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Scale first, then shift: x is 10 × 2 + 100 = 120. Landmarks alternate x and y, so the last
    // one takes the vertical shift: 10 × 2 + 200 = 220.
    const DetectedFace mapped = face.transformed(2, 100, 200);
    EXPECT_DOUBLE_EQ(mapped.x, 120);
    EXPECT_DOUBLE_EQ(mapped.y, 240);
    EXPECT_DOUBLE_EQ(mapped.width, 60);
    EXPECT_DOUBLE_EQ(mapped.height, 80);
    EXPECT_DOUBLE_EQ(mapped.landmarks[0], 102);
    EXPECT_DOUBLE_EQ(mapped.landmarks[9], 220);
    EXPECT_DOUBLE_EQ(mapped.score, 0.8);
}

TEST(FaceSimilarityTransform, RecoversAKnownTransform)
{
    // The reference landmarks moved by the inverse of (a, b, tx, ty).
    struct Case {
        double a, b, tx, ty;
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{0.5, 0.2, 10, -4}, Case{2, -1, -30, 7}}) {
        std::array<double, 10> landmarks{};
        // The transform takes (x, y) to (ax - by + tx, bx + ay + ty). Its inverse removes the
        // shift, then applies the transposed matrix divided by a² + b², which is 0.29 for the
        // second case.
        const double det = c.a * c.a + c.b * c.b;
        for (int i = 0; i < 5; ++i) {
            const double x = kReferenceLandmarks[2 * i] - c.tx;
            const double y = kReferenceLandmarks[2 * i + 1] - c.ty;
            landmarks[2 * i] = (c.a * x + c.b * y) / det;
            landmarks[2 * i + 1] = (-c.b * x + c.a * y) / det;
        }
        const SimilarityTransform t = SimilarityTransform::estimate(landmarks);
        EXPECT_NEAR(t.a, c.a, 1e-9);
        EXPECT_NEAR(t.b, c.b, 1e-9);
        EXPECT_NEAR(t.tx, c.tx, 1e-9);
        EXPECT_NEAR(t.ty, c.ty, 1e-9);
    }
    // Five equal points have no spread to take a scale or an angle from, so the identity comes
    // back.
    const SimilarityTransform coincident = SimilarityTransform::estimate({5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_EQ(coincident.a, 1);
    EXPECT_EQ(coincident.b, 0);
    EXPECT_EQ(coincident.tx, 0);
    EXPECT_EQ(coincident.ty, 0);
}

TEST(FaceSimilarityTransform, DrawingMatrixMovesPixelCentres)
{
    const std::array<double, 16> m = SimilarityTransform{2, 1, 3, 4}.toCanvasMatrix();
    // Stored column by column, with the shift in elements 12 and 13. Keeping pixel centres in
    // place turns the shift (3, 4) into (3 + 0.5 - 0.5 × (2 - 1), 4 + 0.5 - 0.5 × (1 + 2)) = (3,
    // 3).
    const std::array<double, 16> expected{2, 1, 0, 0, -1, 2, 0, 0, 0, 0, 1, 0, 3, 3, 0, 1};
    for (std::size_t i = 0; i < m.size(); ++i)
        EXPECT_DOUBLE_EQ(m[i], expected[i]) << i;
    // The pixel centre p + 0.5 lands on T(p) + 0.5.
    const double px = 10, py = 20;
    EXPECT_DOUBLE_EQ(m[0] * (px + 0.5) + m[4] * (py + 0.5) + m[12], 2 * px - py + 3 + 0.5);
    EXPECT_DOUBLE_EQ(m[1] * (px + 0.5) + m[5] * (py + 0.5) + m[13], px + 2 * py + 4 + 0.5);
}

TEST(FaceVectorMath, SoftmaxAndUnitLength)
{
    const std::vector<double> third = calculateSoftmax({0, 0, 0});
    ASSERT_EQ(third.size(), 3U);
    for (const double p : third)
        EXPECT_NEAR(p, 1.0 / 3, 1e-15);
    // The exponential of 1000 overflows a double, so a direct quotient would be NaN. The second
    // share may underflow to 0, hence the loose check.
    const std::vector<double> large = calculateSoftmax({1000, 0});
    EXPECT_DOUBLE_EQ(large[0], 1);
    EXPECT_GE(large[1], 0);
    EXPECT_TRUE(calculateSoftmax({}).empty());

    // A zero vector has no direction; it comes back unchanged and is not divided by 0.
    EXPECT_EQ(l2Normalize({0, 0, 0}), (std::vector<float>{0, 0, 0}));
    const std::vector<float> unit = l2Normalize({3, 4});
    EXPECT_FLOAT_EQ(unit[0], 0.6F);
    EXPECT_FLOAT_EQ(unit[1], 0.8F);
}

} // namespace
} // namespace tessaly::core
