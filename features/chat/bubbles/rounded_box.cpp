/*
 * Builds one closed outline clockwise from the top edge, with a line for each side and a quarter
 * arc for each corner, after limiting the radii to what the box can hold.
 */
#include "features/chat/bubbles/rounded_box.h"

#include <algorithm>

namespace tessaly::features::chat {

QPainterPath roundedBox(const QRectF& box, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    // A 100 by 40 box limits each radius to 20, so neighbouring arcs can meet but not overlap.
    // std::clamp needs an upper bound of at least 0, so the box must not have a negative side.
    const auto fit = [&box](qreal r) { return std::clamp(r, 0.0, std::min(box.width(), box.height()) / 2); };
    topLeft = fit(topLeft);
    topRight = fit(topRight);
    bottomRight = fit(bottomRight);
    bottomLeft = fit(bottomLeft);
    QPainterPath path;
    path.moveTo(box.left() + topLeft, box.top());
    path.lineTo(box.right() - topRight, box.top());
    // arcTo counts angles counter-clockwise from three o'clock, so a sweep of -90 from 90 runs
    // clockwise from the top to the right. Its rectangle bounds the full circle, hence sides of
    // twice the radius.
    path.arcTo(QRectF(box.right() - 2 * topRight, box.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight);
    path.arcTo(QRectF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight,
                      2 * bottomRight),
               0, -90);
    path.lineTo(box.left() + bottomLeft, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(box.left(), box.top() + topLeft);
    path.arcTo(QRectF(box.left(), box.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace tessaly::features::chat
