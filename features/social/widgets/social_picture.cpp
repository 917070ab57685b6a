#include "features/social/widgets/social_picture.h"

#include <QPainter>

namespace tessaly::features::social {

void SocialPicture::setFill(bool fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    Q_EMIT fillChanged();
    update();
}

void SocialPicture::paint(QPainter* painter)
{
    const QImage& picture = image();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    const double widthScale = box.width() / picture.width();
    const double heightScale = box.height() / picture.height();
    const double scale = fill_ ? std::max(widthScale, heightScale) : std::min(widthScale, heightScale);
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    painter->setClipRect(box);
    painter->drawImage(QRectF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                              drawn.width(), drawn.height()),
                       picture);
}

} // namespace tessaly::features::social
