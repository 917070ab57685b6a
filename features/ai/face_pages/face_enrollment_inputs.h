#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class FaceTagService;
}
namespace tessaly::plugins {
class FileSelectorPlugin;
}

namespace tessaly::features::ai {

// The system image picker of a platform that has one; this desktop has none.
class FaceImagePicker {
public:
    virtual ~FaceImagePicker() = default;
    // The pictures' bytes, at most `limit`; none when cancelled.
    virtual QCoro::Task<QList<QByteArray>> pickImages(int limit) = 0;
    // One picture of the gallery; none when cancelled.
    virtual QCoro::Task<std::optional<QByteArray>> pickImage() = 0;
};

// What the enrolment page works with; the app leaves it empty, tests hand
// their stand-ins over.
struct FaceEnrollmentInputs {
    // None: the face tag state holder's service.
    std::function<std::shared_ptr<core::FaceTagService>()> service;
    // None: the installed file selector.
    plugins::FileSelectorPlugin* files = nullptr;
    // None: no image picker.
    FaceImagePicker* picker = nullptr;
    // None: the device's camera. No picture is a cancelled shot.
    std::function<QCoro::Task<std::optional<QImage>>()> camera;
};

} // namespace tessaly::features::ai
