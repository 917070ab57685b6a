/*
 * Paints the crop frame over the photo and turns left-button drags into proposed crops. A press
 * chooses the drag mode from where it lands, each move passes the pointer's step to cropDragged
 * and emits the outcome, and a release or lost grab ends the drag. The painted crop changes only
 * through setCrop, so a proposal that is not written back leaves the next step starting from the
 * old crop.
 */
#include "features/ai/editor/image_crop_overlay.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaly::features::ai {
namespace {

constexpr double kMarkLength = 18;

QRectF asRect(const NormalizedCrop& crop)
{
    return {crop.left, crop.top, crop.width, crop.height};
}

} // namespace

ImageCropOverlay::ImageCropOverlay(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

QRectF ImageCropOverlay::crop() const
{
    return asRect(crop_);
}

void ImageCropOverlay::setCrop(const QRectF& crop)
{
    const NormalizedCrop next{crop.x(), crop.y(), crop.width(), crop.height()};
    // Writing back an equal crop neither repaints nor signals, which stops a two-way binding from
    // looping.
    if (next == crop_)
        return;
    crop_ = next;
    update();
    Q_EMIT cropChanged();
}

void ImageCropOverlay::setMode(CropDragMode mode)
{
    // dragging() is derived from mode_, so it is read before and after the change; a switch
    // between two active modes emits nothing.
    const bool was = dragging();
    mode_ = mode;
    if (was != dragging())
        Q_EMIT draggingChanged();
}

void ImageCropOverlay::mousePressEvent(QMouseEvent* event)
{
    setMode(cropHitTest(crop_, size(), event->position()));
    last_ = event->position();
    event->accept();
}

void ImageCropOverlay::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF delta = event->position() - last_;
    last_ = event->position();
    if (mode_ == CropDragMode::none)
        return;
    const std::optional<double> locked = lockedAspect_ > 0 ? std::optional<double>(lockedAspect_) : std::nullopt;
    Q_EMIT cropEdited(asRect(cropDragged(crop_, mode_, delta, size(), imageAspect_, locked)));
}

void ImageCropOverlay::mouseReleaseEvent(QMouseEvent*)
{
    setMode(CropDragMode::none);
}

void ImageCropOverlay::mouseUngrabEvent()
{
    // Another item can take the grab without a release arriving here; without this reset, dragging
    // would stay true.
    setMode(CropDragMode::none);
}

void ImageCropOverlay::paint(QPainter* painter)
{
    const QRectF frame = cropFrame(crop_, size());
    QPainterPath outside;
    // Points inside both rectangles count twice and stay unfilled, so only the area around the
    // frame is darkened.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(QPointF(0, 0), size()));
    outside.addRect(frame);
    painter->fillPath(outside, QColor(0, 0, 0, 140));

    painter->setPen(QPen(Qt::white, 1.5));
    painter->drawRect(frame);

    painter->setPen(QPen(QColor(255, 255, 255, 102), 0.8));
    for (int i = 1; i < 3; ++i) {
        const double x = frame.left() + frame.width() * i / 3;
        const double y = frame.top() + frame.height() * i / 3;
        painter->drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter->drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }

    painter->setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Each sign pair points into the frame with y growing downwards: the top right corner, {-1,
    // 1}, draws left and down.
    const std::array<std::pair<QPointF, QPointF>, 4> corners = {{
        {frame.topLeft(), {1, 1}},
        {frame.topRight(), {-1, 1}},
        {frame.bottomLeft(), {1, -1}},
        {frame.bottomRight(), {-1, -1}},
    }};
    for (const auto& [corner, inward] : corners) {
        painter->drawLine(corner, corner + QPointF(inward.x() * kMarkLength, 0));
        painter->drawLine(corner, corner + QPointF(0, inward.y() * kMarkLength));
    }
}

} // namespace tessaly::features::ai
