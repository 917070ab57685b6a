#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <optional>

namespace tessaly::widgets {

// Whether the device has a camera to take a photo with.
bool hasCamera();
// One photo of the default camera as a JPEG at the pickers' quality; none
// when the camera gave no picture in time.
QCoro::Task<std::optional<QByteArray>> takeCameraPhoto();

} // namespace tessaly::widgets
