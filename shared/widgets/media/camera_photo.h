#pragma once

#include <QCoroTask>
#include <QImage>
#include <optional>

namespace tessaly::widgets {

// Whether the device has a camera at all.
bool hasCamera();

// One picture of the device's default camera; none when the camera is not
// ready or gives no picture within 10 s.
QCoro::Task<std::optional<QImage>> takeCameraPicture();

} // namespace tessaly::widgets
