#include "shared/widgets/veska_icon.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QQuickWindow>
#include <cmath>

namespace tessaly::widgets {
namespace {

// Lists repeat the same few icons row after row: each shape is drawn once
// per size and colour. Windows may paint on render threads of their own.
constexpr qsizetype kShapeCacheBytes = 4 * 1024 * 1024;
QMutex shapeCacheLock;
QCache<QString, QImage> shapeCache(kShapeCacheBytes);

QImage colouredShape(const QString& name, const QByteArray& svg, QSize size, const QColor& colour)
{
    const QString key = name + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'|'
                        + QString::number(colour.rgba(), 16);
    const QMutexLocker locker(&shapeCacheLock);
    if (const QImage* cached = shapeCache.object(key))
        return *cached;
    // The shape is drawn off screen and then filled with the colour, so any
    // colour the file uses becomes this one.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        QSvgRenderer renderer(svg);
        renderer.render(&shapePainter);
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(shape.rect(), colour);
    }
    shapeCache.insert(key, new QImage(shape), shape.sizeInBytes());
    return shape;
}

// The icon files are read once each: every row of a list names a few of them.
QByteArray iconFile(const QString& name)
{
    static QHash<QString, QByteArray> files;
    if (name.isEmpty())
        return {};
    const auto known = files.constFind(name);
    if (known != files.cend())
        return *known;
    QByteArray svg;
    QFile file(QStringLiteral(":/qt/qml/Tessaly/Widgets/icons/") + name + QStringLiteral(".svg"));
    if (file.open(QIODevice::ReadOnly))
        svg = file.readAll();
    files.insert(name, svg);
    return svg;
}

} // namespace

VeskaIcon::VeskaIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
    // Hidden icons are not drawn; one shown again is.
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (isVisible())
            update();
    });
}

void VeskaIcon::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    svg_ = iconFile(name);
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
    if (svg_.isEmpty() || width() <= 0 || height() <= 0 || !isVisible())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    painter->drawImage(QRectF(0, 0, width(), height()), colouredShape(name_, svg_, size, color_));
}

} // namespace tessaly::widgets
