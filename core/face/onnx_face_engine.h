#pragma once

#include "core/utils/async_mutex.h"
#include "core/face/face_engine.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::plugins {
class InferencePlugin;
}

namespace tessaly::core {

// The face engine over the three model files and the inference runtime. Its
// tasks run one at a time, in the order queued, whoever queued them; each
// runs off the UI thread. The models are opened by the first task and, when
// the detector or recogniser fails to open, again by the next one.
class OnnxFaceEngine final : public FaceEngine {
public:
    // The process's engine, over the registered runtime and the installed models.
    static OnnxFaceEngine& instance();

    // Tests make their own over a runtime and a folder of model files.
    OnnxFaceEngine(plugins::InferencePlugin* runtime, QString modelsFolder);

    QCoro::Task<std::vector<DetectedFace>> detect(QImage image) override;
    QCoro::Task<std::vector<float>> embed(QImage image, DetectedFace face) override;
    // Not evaluated, never passed, when the anti-spoofing model is missing or
    // its run fails; a failed load of the other two models is raised.
    QCoro::Task<PadEvaluationResult> evaluatePad(QImage image, DetectedFace face) override;

private:
    struct Sessions {
        int detector = 0;
        int recognizer = 0;
        std::optional<int> antiSpoofing;
    };

    template <class T>
    QCoro::Task<T> serial(std::function<T(const Sessions&)> work);
    Sessions ensureLoaded();
    // One error naming every missing file while a needed model is missing.
    void requireModelFiles() const;
    int open(const char* file);

    plugins::InferencePlugin* runtime_;
    QString folder_;
    AsyncMutex chain_;
    // Touched only by the task holding the chain.
    std::optional<int> detector_;
    std::optional<int> recognizer_;
    std::optional<int> antiSpoofing_;
    bool antiSpoofingTried_ = false;
};

} // namespace tessaly::core
