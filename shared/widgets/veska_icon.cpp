#include "shared/widgets/veska_icon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QQuickWindow>
#include <cmath>

namespace tessaly::widgets {

VeskaIcon::VeskaIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

void VeskaIcon::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    svg_.clear();
    QFile file(QStringLiteral(":/qt/qml/Tessaly/Widgets/icons/%1.svg").arg(name));
    if (!name.isEmpty() && file.open(QIODevice::ReadOnly))
        svg_ = file.readAll();
    Q_EMIT nameChanged();
    update();
}

void VeskaIcon::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void VeskaIcon::paint(QPainter* painter)
{
    if (svg_.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // The shape is drawn off screen and then filled with the colour, so any
    // colour the file uses becomes this one.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage shape(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        QSvgRenderer renderer(svg_);
        renderer.render(&shapePainter);
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(shape.rect(), color_);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), shape);
}

} // namespace tessaly::widgets
