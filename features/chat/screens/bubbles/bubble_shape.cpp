/*
 * Paints a box with a separate radius for each corner, a fill and an optional border. The setters
 * ignore an unchanged value and otherwise go through changed(), which notifies bindings and
 * schedules a repaint. paint() builds the outline anew from the stored values and the item's
 * current size.
 */
#include "features/chat/screens/bubbles/bubble_shape.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tessaly::features::chat {

BubbleShape::BubbleShape(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void BubbleShape::setCorners(const QVariantList& corners)
{
    if (corners_ == corners)
        return;
    corners_ = corners;
    changed();
}

void BubbleShape::setFill(const QColor& fill)
{
    if (fill_ == fill)
        return;
    fill_ = fill;
    changed();
}

void BubbleShape::setBorderColor(const QColor& color)
{
    if (borderColor_ == color)
        return;
    borderColor_ = color;
    changed();
}

void BubbleShape::setBorderWidth(qreal width)
{
    // The comparison is relative, so 0 equals only 0 and switching the border on or off counts as
    // a change.
    if (qFuzzyCompare(borderWidth_, width))
        return;
    borderWidth_ = width;
    changed();
}

void BubbleShape::changed()
{
    Q_EMIT shapeChanged();
    update();
}

// Corners are ordered top left, top right, bottom left, bottom right. A missing entry, a negative
// number or a value that is no number gives a square corner.
qreal BubbleShape::radiusAt(int corner) const
{
    return corner < corners_.size() ? std::max(0.0, corners_.at(corner).toReal()) : 0.0;
}

void BubbleShape::paint(QPainter* painter)
{
    const bool bordered = borderWidth_ > 0 && borderColor_.alpha() > 0;
    if (fill_.alpha() == 0 && !bordered)
        return;
    // The stroke lies inside the box, as a Rectangle's border does.
    const qreal inset = bordered ? borderWidth_ / 2 : 0;
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (box.isEmpty())
        return;
    // Radii are capped at half the shorter side so that neighbouring arcs can't overlap. An item
    // of 100 by 40 with a border of 2 has a box of 98 by 38, so a radius of 30 becomes 19.
    const qreal limit = std::min(box.width(), box.height()) / 2;
    const qreal topLeft = std::min(radiusAt(0), limit);
    const qreal topRight = std::min(radiusAt(1), limit);
    const qreal bottomLeft = std::min(radiusAt(2), limit);
    const qreal bottomRight = std::min(radiusAt(3), limit);

    QPainterPath path;
    // Runs clockwise from the top edge. Qt counts angles counter-clockwise from three o'clock,
    // hence the sweeps of -90. With a radius of 0 the arc's rectangle is null and adds nothing,
    // which leaves the corner square.
    path.moveTo(box.left() + topLeft, box.top());
    path.lineTo(box.right() - topRight, box.top());
    path.arcTo(QRectF(box.right() - 2 * topRight, box.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight);
    path.arcTo(QRectF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight),
               0, -90);
    path.lineTo(box.left() + bottomLeft, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(box.left(), box.top() + topLeft);
    path.arcTo(QRectF(box.left(), box.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();

    painter->setRenderHint(QPainter::Antialiasing);
    // A QPen of width 0 would still draw a one-pixel line, so having no border needs NoPen.
    painter->setPen(bordered ? QPen(borderColor_, borderWidth_) : QPen(Qt::NoPen));
    painter->setBrush(fill_);
    painter->drawPath(path);
}

} // namespace tessaly::features::chat
