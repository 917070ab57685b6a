#include "shared/widgets/veska_icon.h"

#include <QCache>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

namespace tessaly::widgets {
namespace {

// Lists repeat the same few icons row after row: each shape is drawn and
// uploaded once per window, size and colour. Nodes hold their texture, so
// one the cache lets go stays until its last icon changes.
constexpr int kCachedTextures = 512;
using SharedTexture = std::shared_ptr<QSGTexture>;

struct WindowTextures {
    QCache<QString, SharedTexture> textures{kCachedTextures};
};

// Windows may render on threads of their own.
QMutex textureLock;
QHash<QQuickWindow*, WindowTextures*>& windowTextures()
{
    static QHash<QQuickWindow*, WindowTextures*> windows;
    return windows;
}

WindowTextures& texturesOf(QQuickWindow* window)
{
    auto& windows = windowTextures();
    if (WindowTextures* known = windows.value(window))
        return *known;
    auto* created = new WindowTextures;
    windows.insert(window, created);
    // The textures belong to the window's scene graph: they go with it, and
    // the window's own record goes with the window.
    QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] {
        const QMutexLocker locker(&textureLock);
        if (WindowTextures* textures = windowTextures().value(window))
            textures->textures.clear();
    }, Qt::DirectConnection);
    QObject::connect(window, &QObject::destroyed, window, [window] {
        const QMutexLocker locker(&textureLock);
        delete windowTextures().take(window);
    }, Qt::DirectConnection);
    return *created;
}

QImage colouredShape(const QByteArray& svg, QSize size, const QColor& colour)
{
    // The shape is drawn off screen and then filled with the colour, so any
    // colour the file uses becomes this one.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    QSvgRenderer renderer(svg);
    renderer.render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
}

SharedTexture shapeTexture(QQuickWindow* window, const QString& name, const QByteArray& svg, QSize size,
                           const QColor& colour)
{
    const QString key = name + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'|'
                        + QString::number(colour.rgba(), 16);
    const QMutexLocker locker(&textureLock);
    WindowTextures& textures = texturesOf(window);
    if (const SharedTexture* cached = textures.textures.object(key))
        return *cached;
    SharedTexture texture(window->createTextureFromImage(colouredShape(svg, size, colour)));
    if (texture)
        textures.textures.insert(key, new SharedTexture(texture));
    return texture;
}

// The drawn image with the texture it shows, kept while the node lives.
class IconNode : public QSGNode {
public:
    explicit IconNode(QSGImageNode* image) : image_(image) { appendChildNode(image); }

    void show(SharedTexture texture, const QRectF& rect)
    {
        if (texture != texture_) {
            image_->setTexture(texture.get());
            texture_ = std::move(texture);
        }
        image_->setRect(rect);
        image_->setSourceRect(QRectF(QPointF(0, 0), texture_->textureSize()));
    }

private:
    QSGImageNode* image_;
    SharedTexture texture_;
};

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

VeskaIcon::VeskaIcon(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(24, 24);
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

void VeskaIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* VeskaIcon::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    QQuickWindow* shown = window();
    if (svg_.isEmpty() || width() <= 0 || height() <= 0 || !shown) {
        delete node;
        return nullptr;
    }
    const qreal ratio = shown->effectiveDevicePixelRatio();
    const QSize size(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    SharedTexture texture = shapeTexture(shown, name_, svg_, size, color_);
    if (!texture) {
        delete node;
        return nullptr;
    }
    auto* icon = static_cast<IconNode*>(node);
    if (!icon) {
        QSGImageNode* image = shown->createImageNode();
        image->setFiltering(QSGTexture::Linear);
        icon = new IconNode(image);
    }
    icon->show(std::move(texture), QRectF(0, 0, width(), height()));
    return icon;
}

} // namespace tessaly::widgets
