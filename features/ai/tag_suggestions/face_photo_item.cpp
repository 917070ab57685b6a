/*
 * Paints a decoded image as a rounded rectangle in a Qt Quick scene; setting a new image stores
 * it, signals the change and schedules the repaint that draws it.
 */
#include "features/ai/tag_suggestions/face_photo_item.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaly::features::ai {

FacePhotoItem::FacePhotoItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FacePhotoItem::setImage(const QImage& image)
{
    image_ = image;
    Q_EMIT imageChanged();
    update();
}

void FacePhotoItem::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // The clip must be set before drawing, since it cuts off only later painting.
    QPainterPath clip;
    clip.addRoundedRect(boundingRect(), radius_, radius_);
    painter->setClipPath(clip);
    painter->drawImage(boundingRect(), image_);
}

} // namespace tessaly::features::ai
