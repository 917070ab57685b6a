/*
 * Paints a message bubble's background as a single path. Each setter stores a value that differs
 * from the current one and passes through one shared step that notifies bindings and schedules a
 * repaint. paint then reads the stored corners, fill and border and leaves the outline itself to
 * roundedBox.
 */
#include "features/chat/bubbles/bubble_shape.h"

#include "features/chat/bubbles/rounded_box.h"

#include <QPainter>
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

// A missing entry gives a square corner and a negative one is raised to 0: a list of {18, 18}
// rounds the two top corners and leaves the bottom ones square.
qreal BubbleShape::radiusAt(int corner) const
{
    return corner < corners_.size() ? std::max(0.0, corners_.at(corner).toReal()) : 0.0;
}

void BubbleShape::paint(QPainter* painter)
{
    const bool bordered = borderWidth_ > 0 && borderColor_.alpha() > 0;
    // A visible border is enough to draw, even around a fully transparent fill.
    if (fill_.alpha() == 0 && !bordered)
        return;
    // The stroke lies inside the box, as a Rectangle's border does.
    const qreal inset = bordered ? borderWidth_ / 2 : 0;
    // In a 100 by 40 item with a border of 2 the path runs 1 inside each edge, 98 by 38, so the
    // stroke's outer half is not cut off at the item's bounds.
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (box.isEmpty())
        return;
    // corners_ lists bottom-left before bottom-right while roundedBox goes clockwise, hence index
    // 3 ahead of 2.
    const QPainterPath path = roundedBox(box, radiusAt(0), radiusAt(1), radiusAt(3), radiusAt(2));

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(bordered ? QPen(borderColor_, borderWidth_) : QPen(Qt::NoPen));
    painter->setBrush(fill_);
    painter->drawPath(path);
}

} // namespace tessaly::features::chat
