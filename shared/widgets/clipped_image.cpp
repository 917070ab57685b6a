/*
 * Loads a picture from the first of two paths that can be read and paints it inside rounded
 * corners. A change of either path runs the whole choice again in reload(), which also sends the
 * one signal shared by the path properties.
 */
#include "shared/widgets/clipped_image.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaly::widgets {

ClippedImage::ClippedImage(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ClippedImage::setSource(const QString& source)
{
    if (source_ == source)
        return;
    source_ = source;
    reload();
}

void ClippedImage::setFallbackSource(const QString& source)
{
    if (fallbackSource_ == source)
        return;
    fallbackSource_ = source;
    reload();
}

void ClippedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    Q_EMIT radiusChanged();
    update();
}

void ClippedImage::reload()
{
    image_ = QImage();
    shownSource_.clear();
    // The order is the preference; an empty path is skipped, and if neither loads the image stays
    // null and paint() draws nothing.
    for (const QString& candidate : {source_, fallbackSource_}) {
        if (!candidate.isEmpty() && image_.load(candidate)) {
            shownSource_ = candidate;
            break;
        }
    }
    Q_EMIT sourceChanged();
    update();
}

void ClippedImage::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, radius_, radius_);
    painter->setClipPath(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the picture over the whole box without keeping its proportions.
    painter->drawImage(box, image_);
}

} // namespace tessaly::widgets
