#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace tessaly::core {
class FaceEngine;
}
namespace tessaly::plugins {
class FileSelectorPlugin;
class WebRtcPlugin;
}

namespace tessaly::features::ai {

// The signed-in user as the liveness check knows them: the Matrix id and
// the face templates kept on this device, as unit vectors.
class LivenessIdentity {
public:
    virtual ~LivenessIdentity() = default;
    virtual QString userId() const = 0;
    virtual QCoro::Task<std::vector<std::vector<float>>> myTemplates() = 0;
};

// What the liveness check works with; the app hands the host's plug-ins
// over, tests their stand-ins. Absent pieces: no camera, no picker, no
// identity (frames are then ignored).
struct LivenessInputs {
    plugins::WebRtcPlugin* media = nullptr;
    plugins::FileSelectorPlugin* files = nullptr;
    // None: the process's engine.
    core::FaceEngine* engine = nullptr;
    std::function<LivenessIdentity*()> identity;
    // None: the message speech service.
    std::function<void(const QString&)> speak;
};

} // namespace tessaly::features::ai
