#pragma once

#include "core/face/face_templates.h"

#include <QVariant>
#include <optional>
#include <vector>

namespace tessaly::core {

// Templates as the screens hand them on: a list of lists of 128 numbers.
QVariantList faceTemplateList(const std::vector<FaceVector>& templates);
// None unless every entry is a list of 128 finite numbers.
std::optional<std::vector<FaceVector>> faceTemplatesOfList(const QVariant& list);

} // namespace tessaly::core
