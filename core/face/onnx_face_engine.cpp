/*
 * Runs face detection, embedding and anti-spoofing as queued tasks on worker threads. Each public
 * call wraps its inference step in a function and hands it to the serial runner, which takes the
 * lock, has the models loaded on the worker and passes the session handles to the step. The value
 * or exception then travels back to the awaiting coroutine. Holding the lock for the whole run is
 * what lets the loading code change the session members without further locking.
 */
#include "core/face/onnx_face_engine.h"

#include "core/face/face_directory_exception.h"
#include "core/face/face_inference_steps.h"
#include "core/face/face_model_files.h"
#include "platform/plugins/inference_plugin.h"
#include "platform/plugins/plugin_registry.h"

#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace tessaly::core {
namespace {

// A task's value or error, carried back from its worker thread.
template <class T>
struct Outcome {
    // Exactly one of the two is set: the value on success, the error on failure.
    std::optional<T> value;
    std::exception_ptr error;
};

// A file that exists but cannot be read counts as missing too.
bool hasFile(const QString& folder, const char* file)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(file))).isReadable();
}

[[noreturn]] void throwMissing(const QStringList& files, const QString& folder)
{
    throw FaceDirectoryException(
        QStringLiteral("Thiếu tệp mô hình khuôn mặt %1 (cần đặt trong thư mục %2).").arg(files.join(u", "), folder));
}

} // namespace

OnnxFaceEngine& OnnxFaceEngine::instance()
{
    // Built on the first call, and only once even if several threads arrive together. A missing
    // runtime is no error here; the first task raises it.
    static OnnxFaceEngine engine(plugins::PluginRegistry::installedPlugin<plugins::InferencePlugin>(),
                                 faceModelsFolder());
    return engine;
}

OnnxFaceEngine::OnnxFaceEngine(plugins::InferencePlugin* runtime, QString modelsFolder)
    : runtime_(runtime), folder_(std::move(modelsFolder))
{
}

template <class T>
QCoro::Task<T> OnnxFaceEngine::serial(std::function<T(const Sessions&)> work)
{
    // Released on every path, so a failed task never holds up the next.
    const AsyncMutex::Lock turn = co_await chain_.lock();
    // The worker uses this engine through a raw pointer, so the engine must outlive every running
    // task. Loading happens inside the try block, so its errors are carried back like those of the
    // step itself.
    QFuture<Outcome<T>> running = QtConcurrent::run([this, work = std::move(work)]() -> Outcome<T> {
        try {
            return {work(ensureLoaded()), nullptr};
        } catch (...) {
            return {std::nullopt, std::current_exception()};
        }
    });
    // The lock stays held during this wait, so the next task cannot start before the worker has
    // finished.
    Outcome<T> outcome = co_await running;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

// Only models not yet opened are checked, so a file removed after loading does no harm. With the
// recogniser and anti-spoofing files missing, the error names both; with only the latter missing,
// there is no error.
void OnnxFaceEngine::requireModelFiles() const
{
    QStringList missing;
    const auto check = [&](const char* file, bool needed) {
        if (needed && !hasFile(folder_, file))
            missing << QString::fromLatin1(file);
    };
    check(kDetectorModelFile, !detector_);
    check(kRecognizerModelFile, !recognizer_);
    if (missing.isEmpty())
        return;
    // The optional model is named too, so every file can be put in place at once.
    check(kAntiSpoofingModelFile, !antiSpoofingTried_);
    throwMissing(missing, folder_);
}

int OnnxFaceEngine::open(const char* file)
{
    const QString name = QString::fromLatin1(file);
    if (!hasFile(folder_, file))
        throwMissing({name}, folder_);
    // Wraps the runtime's error so that the message names the model file concerned.
    try {
        return runtime_->openSession(QDir(folder_).filePath(name));
    } catch (const std::exception& error) {
        throw FaceDirectoryException(QStringLiteral("Không mở được tệp mô hình khuôn mặt %1: %2")
                                         .arg(name, QString::fromUtf8(error.what())));
    }
}

OnnxFaceEngine::Sessions OnnxFaceEngine::ensureLoaded()
{
    if (!runtime_)
        throw FaceDirectoryException(QStringLiteral("Thiết bị này không có bộ chạy mô hình khuôn mặt."));
    requireModelFiles();
    // Each opened session is kept: a retry opens only what failed.
    if (!detector_)
        detector_ = open(kDetectorModelFile);
    if (!recognizer_)
        recognizer_ = open(kRecognizerModelFile);
    if (!antiSpoofingTried_) {
        // Set before the attempt, so a failure is final for this engine: later tasks go on without
        // the model instead of trying again.
        antiSpoofingTried_ = true;
        try {
            antiSpoofing_ = open(kAntiSpoofingModelFile);
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("ℹ️ Anti-spoofing model unavailable: %1")
                                      .arg(QString::fromUtf8(error.what()));
        }
    }
    return {*detector_, *recognizer_, antiSpoofing_};
}

QCoro::Task<std::vector<DetectedFace>> OnnxFaceEngine::detect(QImage image)
{
    // The image is captured by value, so the worker does not depend on the caller's object; QImage
    // shares its pixels, which keeps the copy cheap.
    std::function<std::vector<DetectedFace>(const Sessions&)> work = [this, image](const Sessions& sessions) {
        return detectFaces(*runtime_, sessions.detector, image);
    };
    co_return co_await serial(std::move(work));
}

QCoro::Task<std::vector<float>> OnnxFaceEngine::embed(QImage image, DetectedFace face)
{
    std::function<std::vector<float>(const Sessions&)> work = [this, image, face](const Sessions& sessions) {
        return embedFace(*runtime_, sessions.recognizer, image, face);
    };
    co_return co_await serial(std::move(work));
}

QCoro::Task<PadEvaluationResult> OnnxFaceEngine::evaluatePad(QImage image, DetectedFace face)
{
    std::function<PadEvaluationResult(const Sessions&)> work = [this, image, face](const Sessions& sessions) {
        if (!sessions.antiSpoofing)
            return PadEvaluationResult{};
        // Covers only the anti-spoofing run. Loading took place before this function was called,
        // so its errors still reach the caller.
        try {
            return evaluateFacePad(*runtime_, *sessions.antiSpoofing, image, face);
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("ℹ️ MiniFASNet inference error: %1").arg(QString::fromUtf8(error.what()));
            return PadEvaluationResult{};
        }
    };
    co_return co_await serial(std::move(work));
}

} // namespace tessaly::core
