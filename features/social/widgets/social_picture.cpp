/*
 * Paints an image centred in the item, in its own proportions, and clipped to a box whose corners
 * can be rounded one by one. The setters ignore an equal value; otherwise they store it, emit
 * their signal and ask for a repaint. paint then works out scale and clip afresh from the current
 * size, so nothing about the layout is stored.
 */
#include "features/social/widgets/social_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace tessaly::features::social {

void SocialPicture::setFill(bool fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    Q_EMIT fillChanged();
    update();
}

void SocialPicture::setRadius(double radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    Q_EMIT shapeChanged();
    update();
}

void SocialPicture::setCorners(int corners)
{
    if (corners == corners_)
        return;
    corners_ = corners;
    Q_EMIT shapeChanged();
    update();
}

// Height over width: a picture 400 wide and 300 high gives 0.75. With no picture it is 0.0, which
// callers must expect before dividing by it.
double SocialPicture::aspectRatio() const
{
    const QImage& picture = image();
    return picture.isNull() || picture.width() == 0 ? 0.0 : double(picture.height()) / picture.width();
}

namespace {

// The box with only the named corners rounded.
QPainterPath roundedBox(const QRectF& box, double radius, int corners)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    // Limited to half of each side, as addRoundedRect limits its radius. A box of 100 by 40 with
    // radius 30 gets squares of 20, which cover the curve without overlapping.
    const double side = std::min({radius, box.width() / 2, box.height() / 2});
    // The corners are bits: 1 top left, 2 top right, 4 bottom right, 8 bottom left. So 3 rounds
    // only the top and 15 all four.
    const std::array<std::pair<int, QPointF>, 4> squares{{{1, box.topLeft()},
                                                          {2, QPointF(box.right() - side, box.top())},
                                                          {4, QPointF(box.right() - side, box.bottom() - side)},
                                                          {8, QPointF(box.left(), box.bottom() - side)}}};
    QPainterPath square;
    for (const auto& [corner, origin] : squares)
        if (!(corners & corner))
            square.addRect(QRectF(origin, QSizeF(side, side)));
    // United rather than added to one path, whose default odd-even fill would turn the overlaps
    // into holes.
    return path.united(square);
}

} // namespace

void SocialPicture::paint(QPainter* painter)
{
    const QImage& picture = image();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    const double widthScale = box.width() / picture.width();
    const double heightScale = box.height() / picture.height();
    // For a 400 by 200 picture in a 100 by 100 box the scales are 0.25 and 0.5. Filling takes 0.5
    // and draws 200 by 100, losing 50 at each side; fitting takes 0.25 and leaves 25 empty above
    // and below.
    const double scale = fill_ ? std::max(widthScale, heightScale) : std::min(widthScale, heightScale);
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    // The plain clip is still needed with square corners, since a filling picture can reach past
    // the item.
    if (radius_ > 0 && corners_ != 0)
        painter->setClipPath(roundedBox(box, radius_, corners_));
    else
        painter->setClipRect(box);
    painter->drawImage(QRectF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                              drawn.width(), drawn.height()),
                       picture);
}

} // namespace tessaly::features::social
