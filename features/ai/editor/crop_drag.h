#pragma once

#include "features/ai/editor/image_adjustments.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace tessaly::features::ai {

enum class CropDragMode { none, move, topLeft, topRight, bottomLeft, bottomRight };

// How near a corner a press grabs it, in logical pixels.
inline constexpr double kCropCornerGrab = 28;

// The frame of the crop in an overlay of `size` pixels.
QRectF cropFrame(const NormalizedCrop& crop, QSizeF size);

// A corner within reach wins over the inside of the frame.
CropDragMode cropHitTest(const NormalizedCrop& crop, QSizeF size, QPointF point);

// The crop after a drag of `delta` pixels; the corner opposite a dragged one
// stays put, and a locked aspect (pixel width / height) lets the width decide.
NormalizedCrop cropDragged(const NormalizedCrop& crop, CropDragMode mode, QPointF delta, QSizeF size,
                           double imageAspect, std::optional<double> lockedAspect);

} // namespace tessaly::features::ai
