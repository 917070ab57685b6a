#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::core {
class AttendanceLocationService;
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
    // None: the signed-in user's face tag service.
    std::function<std::shared_ptr<LivenessIdentity>()> identity;
    // None: the platform's location source.
    std::shared_ptr<const core::AttendanceLocationService> location;
    // None: the message speech service.
    std::function<void(const QString&)> speak;
};

} // namespace tessaly::features::ai
