/*
 * Geometry for dragging the crop frame, without any state of its own. cropHitTest turns a press
 * into a drag mode, and cropDragged applies that mode and a pixel offset to a crop. Crops are
 * fractions of the photo, and the overlay size converts between them and pixels.
 */
#include "features/ai/editor/crop_drag.h"

#include <QLineF>
#include <algorithm>
#include <array>
#include <utility>

namespace tessaly::features::ai {

// A crop with left 0.25, top 0.1, width 0.5 and height 0.8 in a 400 by 300 overlay spans (100, 30)
// to (300, 270).
QRectF cropFrame(const NormalizedCrop& crop, QSizeF size)
{
    return QRectF(QPointF(crop.left * size.width(), crop.top * size.height()),
                  QPointF((crop.left + crop.width) * size.width(), (crop.top + crop.height) * size.height()));
}

CropDragMode cropHitTest(const NormalizedCrop& crop, QSizeF size, QPointF point)
{
    const QRectF frame = cropFrame(crop, size);
    const std::array<std::pair<QPointF, CropDragMode>, 4> corners = {{
        {frame.topLeft(), CropDragMode::topLeft},
        {frame.topRight(), CropDragMode::topRight},
        {frame.bottomLeft(), CropDragMode::bottomLeft},
        {frame.bottomRight(), CropDragMode::bottomRight},
    }};
    // The first corner within reach wins, not the nearest, which matters once a small frame makes
    // the reaches overlap. The reach also extends outside the frame.
    for (const auto& [corner, mode] : corners)
        if (QLineF(corner, point).length() <= kCropCornerGrab)
            return mode;
    const bool inside = point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
                        point.y() < frame.bottom();
    return inside ? CropDragMode::move : CropDragMode::none;
}

NormalizedCrop cropDragged(const NormalizedCrop& crop, CropDragMode mode, QPointF delta, QSizeF size,
                           double imageAspect, std::optional<double> lockedAspect)
{
    // An empty overlay would mean dividing by zero below.
    if (mode == CropDragMode::none || size.isEmpty())
        return crop;
    const double fx = delta.x() / size.width();
    const double fy = delta.y() / size.height();
    if (mode == CropDragMode::move)
        return NormalizedCrop{crop.left + fx, crop.top + fy, crop.width, crop.height}.clamped();

    const bool left = mode == CropDragMode::topLeft || mode == CropDragMode::bottomLeft;
    const bool top = mode == CropDragMode::topLeft || mode == CropDragMode::topRight;
    const double oldRight = crop.left + crop.width;
    const double oldBottom = crop.top + crop.height;
    const double l = std::clamp(left ? crop.left + fx : crop.left, 0.0, 1.0);
    const double r = std::clamp(left ? oldRight : oldRight + fx, 0.0, 1.0);
    const double t = std::clamp(top ? crop.top + fy : crop.top, 0.0, 1.0);
    const double b = std::clamp(top ? oldBottom : oldBottom + fy, 0.0, 1.0);
    // Dragging a corner past its opposite makes the difference negative; the clamp then holds the
    // side at kMinSide, so the frame never turns inside out.
    double w = std::clamp(r - l, NormalizedCrop::kMinSide, 1.0);
    double h = std::clamp(b - t, NormalizedCrop::kMinSide, 1.0);
    if (lockedAspect) {
        // Converts a pixel ratio to fractions. With imageAspect 2 and a locked 1, width 0.4 gives
        // height 0.8; width 0.6 would give 1.2, so height becomes 1 and width 0.5.
        h = w * imageAspect / *lockedAspect;
        if (h > 1) {
            h = 1;
            w = *lockedAspect / imageAspect;
        }
    }
    // The position is derived from the old right or bottom edge, as w and h may have changed since
    // l and t were computed.
    return NormalizedCrop{left ? oldRight - w : crop.left, top ? oldBottom - h : crop.top, w, h}.clamped();
}

} // namespace tessaly::features::ai
