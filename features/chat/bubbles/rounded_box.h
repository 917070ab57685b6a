#pragma once

#include <QPainterPath>
#include <QRectF>

namespace tessaly::features::chat {

// A rounded rectangle whose four corners may differ; each radius is held to
// half the shorter side.
QPainterPath roundedBox(const QRectF& box, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft);

} // namespace tessaly::features::chat
