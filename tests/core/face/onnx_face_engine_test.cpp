// The face engine over the real runtime module, with tiny stand-in models
// written by make_face_models.py (see there for what each one computes).
#include "core/face/face_directory_exception.h"
#include "core/face/face_model_files.h"
#include "core/face/onnx_face_engine.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/inference_plugin.h"
#include "tests/support/await_task.h"
#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <mutex>
#include <set>

namespace tessaly::core {
namespace {

using plugins::InferencePlugin;

// Passes every call on, notes the tensors made and the runs in order and
// counts the tensors not yet released; fails runs of 80-pixel inputs (the
// anti-spoofing model's) when asked.
class RecordingRuntime final : public InferencePlugin {
public:
    // Holds a reference and does not own the runtime, so the wrapped one must outlive the
    // recorder. Session and tensor numbers pass through unchanged, which lets the engine use
    // either interchangeably.
    explicit RecordingRuntime(InferencePlugin& runtime) : runtime_(runtime) {}

    int openSession(const QString& path) override { return runtime_.openSession(path); }
    int createTensor(std::vector<float> values, const std::vector<std::int64_t>& shape) override
    {
        // The first value serves as a label that tells inputs apart, with -1 for an empty tensor.
        // It has to be read before the values are moved into the runtime below.
        note(QStringLiteral("tensor %1").arg(values.empty() ? -1.0 : double(values.front())));
        const int tensor = runtime_.createTensor(std::move(values), shape);
        ++held_;
        // The last dimension is the input width, and 80 marks a tensor as the anti-spoofing
        // model's. The number is remembered because run() sees only tensor numbers, not shapes.
        if (shape.back() == 80) {
            const std::lock_guard guard(mutex_);
            patches_.insert(tensor);
        }
        return tensor;
    }
    std::vector<plugins::InferenceOutput> run(int session, const std::map<QString, int>& inputs) override
    {
        note(QStringLiteral("run"));
        // The throw comes before the call is forwarded, so no outputs exist and the count does not
        // rise. The input tensor is still held at that point, and releasing it is left to the
        // engine. The run has already been noted by then.
        if (failPatches && isPatch(inputs.begin()->second))
            throw plugins::InferenceError(QStringLiteral("the run broke"));
        std::vector<plugins::InferenceOutput> outputs = runtime_.run(session, inputs);
        // Each output is a tensor that the caller must release too, so it counts like a created
        // one.
        held_ += int(outputs.size());
        return outputs;
    }
    std::vector<float> readTensor(int tensor) override { return runtime_.readTensor(tensor); }
    void releaseTensor(int tensor) override
    {
        --held_;
        runtime_.releaseTensor(tensor);
    }

    // Zero means that every input and output tensor seen so far has been given back.
    int held() const { return held_; }
    // Atomic, like the tensor count, so a test can switch it between tasks without taking the
    // mutex, whichever thread the engine makes its calls on.
    std::atomic_bool failPatches = false;

    QStringList notes() const
    {
        // Returns a copy made under the lock, so the caller can compare it while later calls
        // append.
        const std::lock_guard guard(mutex_);
        return notes_;
    }

private:
    bool isPatch(int tensor) const
    {
        const std::lock_guard guard(mutex_);
        return patches_.count(tensor) > 0;
    }

    void note(const QString& line)
    {
        // The mutex is not recursive, so callers must not hold it here. createTensor() therefore
        // notes first and takes the lock for its own set afterwards.
        const std::lock_guard guard(mutex_);
        notes_.append(line);
    }

    InferencePlugin& runtime_;
    mutable std::mutex mutex_;
    QStringList notes_;
    std::atomic_int held_ = 0;
    std::set<int> patches_;
};

// With a single colour the pixel values are the same wherever a crop or an alignment samples the
// image, so the expected results depend only on the colour.
QImage solid(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class OnnxFaceEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The runtime is created once for the suite, and ownership is given up on purpose: the
        // pointer is never deleted.
        runtime_ = plugins::createDesktopInference(QStringLiteral(TESSALY_INFERENCE_MODULE_PATH)).release();
        models_ = new QTemporaryDir;
        // The models are generated once into a temporary folder that the tests only copy from. A
        // failing script stops the set-up with its error output, since no test could work without
        // the files.
        const testing::ProcessResult made = testing::runProcess(
            {QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSALY_FACE_MODEL_SCRIPT), models_->path()}});
        ASSERT_EQ(made.exitCode, 0) << made.standardError.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete models_;
        // The runtime's sessions live for the process.
    }

    // A folder with the named model files, each copied or written as given.
    QString folderWith(const std::map<QString, QByteArray>& replaced = {}, const QStringList& missing = {})
    {
        // A name listed as missing wins over a replacement. The old target goes first because
        // QFile::copy() does not overwrite, and because a test may call this twice on the same
        // folder, as when a corrupt file must be gone the next time.
        for (const char* file : {kDetectorModelFile, kRecognizerModelFile, kAntiSpoofingModelFile}) {
            const QString name = QString::fromLatin1(file);
            const QString target = QDir(folder_.path()).filePath(name);
            QFile::remove(target);
            if (missing.contains(name))
                continue;
            if (const auto found = replaced.find(name); found != replaced.end()) {
                QFile out(target);
                EXPECT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(found->second);
            } else {
                EXPECT_TRUE(QFile::copy(QDir(models_->path()).filePath(name), target));
            }
        }
        return folder_.path();
    }

    static inline InferencePlugin* runtime_ = nullptr;
    static inline QTemporaryDir* models_ = nullptr;
    // GoogleTest builds a new fixture for each test, so every test starts with an empty folder,
    // while the two static members above are shared.
    QTemporaryDir folder_;
};

// What the stand-in recogniser gives for a face filled with one colour.
std::vector<double> expectedEmbedding(double red, double green, double blue)
{
    std::vector<double> values;
    double squares = 0;
    for (int i = 0; i < 128; ++i) {
        const auto weight = [i](int c) { return double(((7 * i + 3 * c) % 11) - 5); };
        values.push_back(weight(0) * red + weight(1) * green + weight(2) * blue + (i % 5) - 2);
        squares += values.back() * values.back();
    }
    // Dividing by the length makes a unit vector. The sum of squares was completed in the loop
    // above and must not be updated while the values are scaled.
    for (double& value : values)
        value /= std::sqrt(squares);
    return values;
}

TEST_F(OnnxFaceEngineTest, DetectsTheModelsFacesAndLooksCloserAtTheSmallOne)
{
    OnnxFaceEngine engine(runtime_, folderWith());
    // Letterboxed at half scale: the large face comes back doubled; the small
    // one (16 pixels, 8 in the detector) is replaced by the closer pass's
    // nearest face, in the 40-pixel square around it at scale 10.
    const std::vector<DetectedFace> faces = testing::awaitTask(engine.detect(solid(1280, Qt::gray)));
    ASSERT_EQ(faces.size(), 2U);
    struct Expected {
        double x, y, width, height, score;
    };
    // Both boxes are 128 detector pixels wide: 256 at half scale, and 12.8 at scale 10. The second
    // left edge fits a square that starts at 948, since 948 + 112 / 10 = 959.2. The width of 12.8,
    // where the first pass gave 16, shows that the closer result replaced the first one.
    const Expected expected[] = {{224, 224, 256, 256, 0.9}, {959.2, 959.2, 12.8, 12.8, 0.9}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(faces[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(faces[i].y, expected[i].y, 1e-3) << i;
        EXPECT_NEAR(faces[i].width, expected[i].width, 1e-3) << i;
        EXPECT_NEAR(faces[i].height, expected[i].height, 1e-3) << i;
        EXPECT_NEAR(faces[i].score, expected[i].score, 1e-6) << i;
    }
    // Landmarks must be mapped back to image coordinates along with the box. The first x and the
    // last y stand for the whole array of ten.
    EXPECT_NEAR(faces[0].landmarks[0], 292, 1e-3);
    EXPECT_NEAR(faces[0].landmarks[9], 410, 1e-3);
}

TEST_F(OnnxFaceEngineTest, EmbeddingsAreUnitVectorsOfTheAlignedFace)
{
    OnnxFaceEngine engine(runtime_, folderWith());
    const QImage image = solid(1280, QColor(200, 50, 10));
    const std::vector<FaceEmbedding> analyzed = testing::awaitTask(engine.analyze(image));
    ASSERT_EQ(analyzed.size(), 2U);
    // The refined width shows that analyze() goes through the same closer pass as detect().
    EXPECT_NEAR(analyzed[1].face.width, 12.8, 1e-3);
    const std::vector<double> expected = expectedEmbedding(200, 50, 10);
    const std::vector<float>& embedding = analyzed[0].embedding;
    ASSERT_EQ(embedding.size(), 128U);
    double squares = 0;
    for (std::size_t i = 0; i < embedding.size(); ++i) {
        // The tolerance allows for the engine working in float while the expectation is computed
        // in double.
        EXPECT_NEAR(embedding[i], expected[i], 1e-4) << i;
        squares += double(embedding[i]) * embedding[i];
    }
    EXPECT_NEAR(squares, 1, 1e-5);
    // Red and blue in their planes: the swapped colour is another vector.
    const std::vector<double> swapped = expectedEmbedding(10, 50, 200);
    // Before scaling, element 1 is 400 + 250 - 30 - 1 = 619 for the real colour and 20 + 250 - 600
    // - 1 = -331 for the swapped one. The signs differ, so a mix-up of the channels cannot slip
    // through the tolerance above.
    EXPECT_GT(std::abs(embedding[1] - swapped[1]) + std::abs(embedding[2] - swapped[2]), 0.01);
}

TEST_F(OnnxFaceEngineTest, AntiSpoofingPassesFromAProbabilityOfPointSeven)
{
    OnnxFaceEngine engine(runtime_, folderWith());
    struct Case {
        QColor colour;
        PadStatus status;
        double score;
    };
    // The stand-in's real-face score is (blue − red) / 10 of the patch.
    const Case cases[] = {{QColor(0, 0, 255), PadStatus::passed, 1 / (1 + 2 * std::exp(-25.5))},
                          {QColor(255, 0, 0), PadStatus::failed, 1 / (1 + 2 * std::exp(25.5))},
                          {QColor(100, 0, 115), PadStatus::failed, 1 / (1 + 2 * std::exp(-1.5))},
                          {QColor(100, 0, 116), PadStatus::passed, 1 / (1 + 2 * std::exp(-1.6))}};
    // The score is a softmax over three classes with the other two at zero, hence 1 / (1 + 2e^-s).
    // One step of blue crosses the limit: 115 gives s = 1.5 and about 0.691, which fails, and 116
    // gives s = 1.6 and about 0.712, which passes.
    for (const Case& c : cases) {
        const QImage image = solid(1280, c.colour);
        const std::vector<DetectedFace> faces = testing::awaitTask(engine.detect(image));
        ASSERT_FALSE(faces.empty());
        const PadEvaluationResult result = testing::awaitTask(engine.evaluatePad(image, faces[0]));
        EXPECT_EQ(result.status, c.status) << c.colour.name().toStdString();
        ASSERT_TRUE(result.score.has_value());
        EXPECT_NEAR(*result.score, c.score, 1e-5);
    }
}

TEST_F(OnnxFaceEngineTest, AMissingOrCorruptAntiSpoofingModelIsNotEvaluated)
{
    const QString antiSpoofing = QString::fromLatin1(kAntiSpoofingModelFile);
    // Both ways of lacking the model must end alike: a result without a score, not an exception.
    // Each round builds a new engine, so nothing loaded in the first can affect the second.
    for (const bool corrupt : {true, false}) {
        OnnxFaceEngine engine(runtime_, corrupt ? folderWith({{antiSpoofing, QByteArray("not a model")}})
                                                : folderWith({}, {antiSpoofing}));
        const QImage image = solid(1280, QColor(0, 0, 255));
        const std::vector<DetectedFace> faces = testing::awaitTask(engine.detect(image));
        ASSERT_EQ(faces.size(), 2U);
        const PadEvaluationResult result = testing::awaitTask(engine.evaluatePad(image, faces[0]));
        EXPECT_EQ(result.status, PadStatus::notEvaluated) << corrupt;
        EXPECT_FALSE(result.score.has_value());
        // Detection and recognition must keep working without the anti-spoofing model, also after
        // an evaluation that could not be made.
        EXPECT_EQ(testing::awaitTask(engine.embed(image, faces[0])).size(), 128U);
    }
}

TEST_F(OnnxFaceEngineTest, AFailedAntiSpoofingRunIsNotEvaluatedAndReleasesItsTensors)
{
    RecordingRuntime recording(*runtime_);
    OnnxFaceEngine engine(&recording, folderWith());
    const QImage image = solid(1280, QColor(0, 0, 255));
    const std::vector<DetectedFace> faces = testing::awaitTask(engine.detect(image));
    ASSERT_EQ(faces.size(), 2U);
    // Switched on only after the detection, so that the failure falls on the evaluation alone.
    recording.failPatches = true;
    const PadEvaluationResult failed = testing::awaitTask(engine.evaluatePad(image, faces[0]));
    EXPECT_EQ(failed.status, PadStatus::notEvaluated);
    EXPECT_FALSE(failed.score.has_value());
    // The failed run produced no outputs, so a remaining count could only be an input that was not
    // released on the error path, or a leftover of the detection before it.
    EXPECT_EQ(recording.held(), 0);
    // The chain goes on, and a run that works passes again.
    recording.failPatches = false;
    // The same engine is used again, so a failed run must neither block later tasks nor mark the
    // model as unusable.
    EXPECT_EQ(testing::awaitTask(engine.evaluatePad(image, faces[0])).status, PadStatus::passed);
    EXPECT_EQ(testing::awaitTask(engine.embed(image, faces[0])).size(), 128U);
    EXPECT_EQ(recording.held(), 0);
}

TEST_F(OnnxFaceEngineTest, AMissingDetectorNamesTheFileAndIsLookedForAgain)
{
    const QString detector = QString::fromLatin1(kDetectorModelFile);
    const QString folder = folderWith({}, {detector});
    OnnxFaceEngine engine(runtime_, folder);
    // The second attempt shows that the same engine reports the missing file again and does not
    // fall silent after the first error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            testing::awaitTask(engine.detect(solid(640, Qt::gray)));
            FAIL() << "detected without a detector";
        } catch (const FaceDirectoryException& error) {
            EXPECT_TRUE(error.message().contains(detector)) << error.message().toStdString();
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Thiếu tệp mô hình"))) << error.message().toStdString();
        }
    }
    // The file is added while the engine exists. The next detection must find it, which would fail
    // if the engine remembered the earlier absence.
    ASSERT_TRUE(QFile::copy(QDir(models_->path()).filePath(detector), QDir(folder).filePath(detector)));
    EXPECT_EQ(testing::awaitTask(engine.detect(solid(640, Qt::gray))).size(), 2U);
}

TEST_F(OnnxFaceEngineTest, TheMissingModelMessageNamesEveryMissingFileAtOnce)
{
    const QString detector = QString::fromLatin1(kDetectorModelFile);
    const QString recognizer = QString::fromLatin1(kRecognizerModelFile);
    const QString antiSpoofing = QString::fromLatin1(kAntiSpoofingModelFile);
    // The anti-spoofing model alone is no error, so it is named only beside a needed one.
    for (const QStringList& missing : {QStringList{detector, recognizer}, QStringList{recognizer, antiSpoofing},
                                       QStringList{detector, recognizer, antiSpoofing}}) {
        // The recogniser counts as needed even for a plain detection, which is why the case
        // without it but with a detector must fail too.
        const QString folder = folderWith({}, missing);
        OnnxFaceEngine engine(runtime_, folder);
        try {
            testing::awaitTask(engine.detect(solid(640, Qt::gray)));
            // A non-fatal failure, so the remaining combinations are still tried after one goes
            // wrong.
            ADD_FAILURE() << "detected without " << missing.join(u' ').toStdString();
        } catch (const FaceDirectoryException& error) {
            // The files are listed in the order detector, recogniser, anti-spoofing. Both
            // arguments are filled in by one arg() call, so a percent sign in the folder path is
            // not taken for a placeholder.
            EXPECT_EQ(error.message(), QStringLiteral("Thiếu tệp mô hình khuôn mặt %1 (cần đặt trong thư mục %2).")
                                           .arg(missing.join(QStringLiteral(", ")), folder));
        }
    }
}

TEST_F(OnnxFaceEngineTest, WithoutARuntimeEveryTaskFailsWithAMessage)
{
    // The engine can be built without a runtime; the error appears only when a task is awaited, so
    // callers need to handle it there.
    OnnxFaceEngine none(nullptr, folderWith());
    EXPECT_THROW(testing::awaitTask(none.detect(solid(64, Qt::gray))), FaceDirectoryException);
    // A runtime module that does not load fails the opening of the first model.
    const std::unique_ptr<InferencePlugin> unloadable =
        plugins::createDesktopInference(QDir(folder_.path()).filePath(QStringLiteral("no_such_module")));
    // The module's absence does not show on creation, only once a model is opened. The detector is
    // the first to be opened, so the message names it although an embedding was asked for. The
    // plugin is declared before the engine and so outlives it.
    OnnxFaceEngine engine(unloadable.get(), folderWith());
    try {
        testing::awaitTask(engine.embed(solid(64, Qt::gray), DetectedFace{}));
        FAIL() << "embedded without a runtime";
    } catch (const FaceDirectoryException& error) {
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(kDetectorModelFile))) << error.message().toStdString();
    }
    // One runtime that fails to load must not affect the other that is already working in the same
    // process.
    EXPECT_FALSE(unloadable->isAvailable());
    EXPECT_TRUE(runtime_->isAvailable());
}

TEST_F(OnnxFaceEngineTest, ConcurrentDetectionsRunOneAfterTheOther)
{
    RecordingRuntime recording(*runtime_);
    OnnxFaceEngine engine(&recording, folderWith());
    // The engine is passed as a parameter and not captured, because a coroutine keeps copies of
    // its parameters in its own frame, whereas captures belong to the lambda object.
    auto both = [](OnnxFaceEngine* engine) -> QCoro::Task<std::size_t> {
        // Both queued before either has run.
        QCoro::Task<std::vector<DetectedFace>> first = engine->detect(solid(1280, QColor(0, 0, 10)));
        QCoro::Task<std::vector<DetectedFace>> second = engine->detect(solid(1280, QColor(0, 0, 200)));
        const std::size_t found = (co_await std::move(first)).size();
        co_return found + (co_await std::move(second)).size();
    };
    EXPECT_EQ(testing::awaitTask(both(&engine)), 4U);
    // Each detection is its whole-image pass and its closer pass.
    EXPECT_EQ(recording.notes(), (QStringList{"tensor 10", "run", "tensor 10", "run", "tensor 200", "run",
                                              "tensor 200", "run"}));
}

} // namespace
} // namespace tessaly::core
