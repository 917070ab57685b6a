/*
 * Draws the edited photo in a Qt Quick item. The setters for photo and adjustments render into a
 * cached image, and paint only copies from it. The crop is applied while painting, so switching
 * between whole and cropped needs no new render.
 */
#include "features/ai/editor/edited_photo_view.h"

#include <QPainter>

namespace tessaly::features::ai {

EditedPhotoView::EditedPhotoView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void EditedPhotoView::setPhoto(const QImage& photo)
{
    // Replaces the renderer of the previous photo; adjustments already set carry over to the new
    // one.
    renderer_.emplace(photo);
    photoSize_ = photo.size();
    shown_ = renderer_->render(adjustments_);
    update();
    Q_EMIT changed();
}

void EditedPhotoView::setAdjustments(const ImageAdjustments& adjustments)
{
    adjustments_ = adjustments;
    if (renderer_)
        shown_ = renderer_->render(adjustments_);
    update();
    Q_EMIT changed();
}

void EditedPhotoView::setCropped(bool cropped)
{
    if (cropped_ == cropped)
        return;
    cropped_ = cropped;
    update();
    Q_EMIT changed();
}

qreal EditedPhotoView::contentAspect() const
{
    if (photoSize_.isEmpty())
        return 1;
    // A 4000 by 3000 photo turned once is 3000 by 4000, aspect 0.75; cropped to half its height it
    // is 1.5.
    const QSizeF oriented = orientedSize(photoSize_.width(), photoSize_.height(), adjustments_.quarterTurns());
    if (!cropped_)
        return oriented.width() / oriented.height();
    const NormalizedCrop crop = adjustments_.crop.clamped();
    return crop.width * oriented.width() / (crop.height * oriented.height());
}

void EditedPhotoView::paint(QPainter* painter)
{
    if (shown_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), size());
    if (!cropped_) {
        painter->drawImage(box, shown_);
        return;
    }
    const NormalizedCrop crop = adjustments_.crop.clamped();
    // Fractions scale to the cached image's own pixels, whatever its size.
    const QRectF part(crop.left * shown_.width(), crop.top * shown_.height(), crop.width * shown_.width(),
                      crop.height * shown_.height());
    painter->drawImage(box, shown_, part);
}

} // namespace tessaly::features::ai
