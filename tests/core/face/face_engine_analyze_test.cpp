// What every face engine's analysis makes of its detections and embeddings.
#include "core/face/face_engine.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Finds `faces` faces, scored from the highest down, and embeds each as its
// own index.
class CountingEngine final : public FaceEngine {
public:
    explicit CountingEngine(int faces) : faces_(faces) {}

    QCoro::Task<std::vector<DetectedFace>> detect(QImage) override
    {
        std::vector<DetectedFace> found(faces_);
        for (int i = 0; i < faces_; ++i) {
            // The index travels in x, so embed() can return it and the test can tell which face an
            // embedding belongs to.
            found[i].x = i;
            // Falls by 0.01 a face, from 1 down to 0.71 for the thirtieth.
            found[i].score = 1 - i * 0.01;
        }
        co_return found;
    }

    QCoro::Task<std::vector<float>> embed(QImage, DetectedFace face) override
    {
        ++embedded;
        co_return std::vector<float>{float(face.x)};
    }

    // Counts the calls to embed(), which shows work that the returned list would hide.
    int embedded = 0;

private:
    int faces_;
};

TEST(FaceEngineAnalysis, EmbedsAtMostTheTwentyFirstFacesInOrder)
{
    struct Case {
        int faces;
        std::size_t analysed;
    };
    // No faces, fewer than the limit, and more than the limit.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{30, 20}}) {
        CountingEngine engine(c.faces);
        const std::vector<FaceEmbedding> analysed = testing::awaitTask(engine.analyze(QImage(8, 8, QImage::Format_RGB32)));
        ASSERT_EQ(analysed.size(), c.analysed) << c.faces;
        // For 30 faces this is 20, so the cut comes before the embedding and not after it.
        EXPECT_EQ(engine.embedded, int(c.analysed));
        for (std::size_t i = 0; i < analysed.size(); ++i) {
            // Face and embedding both carry i, so neither the order nor the pairing has slipped.
            EXPECT_EQ(analysed[i].face.x, double(i));
            EXPECT_EQ(analysed[i].embedding, std::vector<float>{float(i)});
        }
    }
}

} // namespace
} // namespace tessaly::core
