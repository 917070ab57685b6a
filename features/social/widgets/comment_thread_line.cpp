/*
 * Paints the connector of one row from the item's height and a few properties. A setter that
 * really changes its value goes through changed(), which emits the signal shared by the properties
 * and schedules a repaint.
 */
#include "features/social/widgets/comment_thread_line.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaly::features::social {

CommentThreadLine::CommentThreadLine(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The spine runs to the bottom of the item, so a row that grows or shrinks has to be painted
    // again.
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void CommentThreadLine::changed()
{
    Q_EMIT lineChanged();
    update();
}

void CommentThreadLine::setRoot(bool root)
{
    if (root != root_) {
        root_ = root;
        changed();
    }
}

void CommentThreadLine::setHasThread(bool hasThread)
{
    if (hasThread != hasThread_) {
        hasThread_ = hasThread;
        changed();
    }
}

void CommentThreadLine::setIsLast(bool isLast)
{
    if (isLast != isLast_) {
        isLast_ = isLast;
        changed();
    }
}

void CommentThreadLine::setBranchY(qreal y)
{
    if (y != branchY_) {
        branchY_ = y;
        changed();
    }
}

void CommentThreadLine::setColor(const QColor& color)
{
    if (color != color_) {
        color_ = color;
        changed();
    }
}

void CommentThreadLine::paint(QPainter* painter)
{
    const qreal h = height();
    QPen pen(color_, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (root_) {
        if (hasThread_ && h > spineTop)
            painter->drawLine(QPointF(spineX, spineTop), QPointF(spineX, h));
        return;
    }
    QPainterPath branch({spineX, 0});
    // With branchY 14 the stroke goes down to y 4, curves to (28, 14) and runs on to x 40. The
    // inner max keeps the upper bound from falling below 0, which std::clamp requires.
    branch.lineTo(spineX, std::clamp(branchY_ - 10, 0.0, std::max(0.0, h)));
    branch.quadTo({spineX, branchY_}, {spineX + 10, branchY_});
    branch.lineTo(endX, branchY_);
    painter->drawPath(branch);
    // The full-height stroke meets the next row's spine at the shared edge, so the thread looks
    // unbroken.
    if (!isLast_ && h > 0)
        painter->drawLine(QPointF(spineX, 0), QPointF(spineX, h));
}

} // namespace tessaly::features::social
