#include "video_surface.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QVideoSink>

namespace tessaly::widgets {

VideoSurface::VideoSurface(QQuickItem* parent)
    : QQuickItem(parent)
    , sink_(new QVideoSink(this))
{
    setFlag(ItemHasContents);
    connect(sink_, &QVideoSink::videoFrameChanged, this, &VideoSurface::takeFrame);
}

void VideoSurface::setFillMode(FillMode mode)
{
    if (fillMode_ == mode)
        return;
    fillMode_ = mode;
    relayout();
    Q_EMIT fillModeChanged();
}

void VideoSurface::takeFrame(const QVideoFrame& frame)
{
    // An invalid frame ends the film or the stream: the picture goes.
    QImage image = frame.isValid() ? frame.toImage() : QImage();
    if (image.isNull() && picture_.isNull())
        return;
    picture_ = std::move(image);
    pictureChanged_ = true;
    relayout();
    if (!picture_.isNull())
        Q_EMIT frameShown();
}

void VideoSurface::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void VideoSurface::relayout()
{
    const QRectF box(0, 0, width(), height());
    const QRectF whole(QPointF(), picture_.size());
    contentRect_ = box;
    sourceRect_ = whole;
    if (!picture_.isNull() && !box.isEmpty() && fillMode_ != Stretch) {
        const QSizeF scaled = whole.size().scaled(box.size(), Qt::AspectRatioMode(fillMode_));
        QRectF placed(QPointF(), scaled);
        placed.moveCenter(box.center());
        // Fitting leaves bars around the picture; cropping cuts its overhang.
        contentRect_ = placed.intersected(box);
        sourceRect_ = QRectF(QPointF(), contentRect_.size() * (whole.width() / scaled.width()));
        sourceRect_.moveCenter(whole.center());
    }
    update();
}

QSGNode* VideoSurface::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (picture_.isNull() || contentRect_.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        pictureChanged_ = true;
    }
    if (pictureChanged_) {
        node->setTexture(window()->createTextureFromImage(picture_));
        pictureChanged_ = false;
    }
    node->setRect(contentRect_);
    node->setSourceRect(sourceRect_);
    return node;
}

} // namespace tessaly::widgets
