/*
 * Holds a picture's scale and offset; changes by buttons, taps, pinches, wheel and drags all go
 * through set, which signals nothing when neither value differs.
 */
#include "shared/widgets/media/media_zoom_state.h"

#include <algorithm>
#include <cmath>

namespace tessaly::widgets {

MediaZoomState::MediaZoomState(QObject* parent) : QObject(parent) {}

void MediaZoomState::zoomIn()
{
    if (scale_ < kStepInLimit)
        set(scale_ * kStep, offset_);
}

void MediaZoomState::zoomOut()
{
    if (scale_ > kStepOutLimit)
        set(scale_ / kStep, offset_);
}

void MediaZoomState::reset()
{
    set(1.0, {});
}

void MediaZoomState::toggleAt(double x, double y)
{
    // Keeping the tapped point p in place needs p = 2.5p + offset, so offset is -1.5p: a tap at
    // (100, 40) gives (-150, -60).
    if (scale_ == 1.0 && offset_.isNull())
        set(kDoubleTapScale, QPointF(x, y) * (1.0 - kDoubleTapScale));
    else
        reset();
}

void MediaZoomState::scaleAbout(double factor, double x, double y)
{
    if (factor <= 0)
        return;
    const double target = std::clamp(scale_ * factor, minimumScale_, maximumScale_);
    // The factor left after clamping moves the offset, so the point stays put at a limit too:
    // scale 4 by 2 stops at 5, applied 1.25.
    const double applied = target / scale_;
    const QPointF about(x, y);
    set(target, about + (offset_ - about) * applied);
}

void MediaZoomState::wheelAbout(double angle, double x, double y)
{
    scaleAbout(std::pow(kWheelNotch, angle / 120.0), x, y);
}

void MediaZoomState::panBy(double dx, double dy)
{
    set(scale_, offset_ + QPointF(dx, dy));
}

QPointF MediaZoomState::map(double x, double y) const
{
    return QPointF(x, y) * scale_ + offset_;
}

void MediaZoomState::set(double scale, QPointF offset)
{
    if (scale == scale_ && offset == offset_)
        return;
    // Read before scale_ is overwritten, to signal only a crossing of 1.01.
    const bool wasZoomed = zoomed();
    scale_ = scale;
    offset_ = offset;
    Q_EMIT changed();
    if (wasZoomed != zoomed())
        Q_EMIT zoomedChanged();
}

} // namespace tessaly::widgets
