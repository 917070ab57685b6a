/*
 * Turns the sink's frames into a scene graph texture. takeFrame keeps the newest frame, relayout
 * works out where it goes and which part of it shows, and requestPicture sends both to the maker.
 * The finished picture comes back through takePicture, and updatePaintNode uploads it at the next
 * scene graph sync.
 */
#include "video_surface.h"

#include "shared/widgets/media/video_picture_maker.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QVideoSink>
#include <algorithm>

namespace tessaly::widgets {

VideoSurface::VideoSurface(QQuickItem* parent)
    : QQuickItem(parent)
    , sink_(new QVideoSink(this))
    , maker_(new VideoPictureMaker(this))
{
    setFlag(ItemHasContents);
    connect(sink_, &QVideoSink::videoFrameChanged, this, &VideoSurface::takeFrame);
    connect(maker_, &VideoPictureMaker::pictureMade, this, &VideoSurface::takePicture);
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
    if (!frame.isValid()) {
        // The film or the stream ended: the picture goes.
        frame_ = QVideoFrame();
        if (picture_.isNull())
            return;
        picture_ = QImage();
        update();
        return;
    }
    // A new frame size changes the source rectangle, and relayout requests the picture itself;
    // otherwise the layout still holds.
    const bool resized = frame.size() != frame_.size();
    frame_ = frame;
    if (resized)
        relayout();
    else
        requestPicture();
}

void VideoSurface::takePicture()
{
    // A picture made after the stream ended is not shown.
    if (!frame_.isValid() || maker_->picture().isNull())
        return;
    picture_ = maker_->picture();
    pictureChanged_ = true;
    update();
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
    const QRectF whole(QPointF(), frame_.size());
    contentRect_ = box;
    QRectF source = whole;
    if (!whole.isEmpty() && !box.isEmpty() && fillMode_ != Stretch) {
        // For a 1920×1080 frame in a 400×400 box, fitting gives 400×225 and shows the whole frame;
        // cropping gives about 711×400, cut to 400×400, so the centred 1080×1080 of the frame
        // shows.
        const QSizeF scaled = whole.size().scaled(box.size(), Qt::AspectRatioMode(fillMode_));
        QRectF placed(QPointF(), scaled);
        placed.moveCenter(box.center());
        // Fitting leaves bars around the picture; cropping cuts its overhang.
        contentRect_ = placed.intersected(box);
        source = QRectF(QPointF(), contentRect_.size() * (whole.width() / scaled.width()));
        source.moveCenter(whole.center());
    }
    // Rounded outward to whole pixels, then kept inside the frame.
    sourceRect_ = source.toAlignedRect().intersected(whole.toRect());
    requestPicture();
    update();
}

void VideoSurface::requestPicture()
{
    if (!frame_.isValid() || contentRect_.isEmpty() || sourceRect_.isEmpty())
        return;
    // No more pixels than shown, nor than the frame has: the texture's
    // filtering enlarges.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shown = (contentRect_.size() * ratio).toSize().expandedTo({1, 1});
    maker_->submit({frame_, sourceRect_, shown.boundedTo(sourceRect_.size())});
}

// Under the threaded render loop this runs on the render thread while the UI thread is blocked, so
// the members are read without a lock.
QSGNode* VideoSurface::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (picture_.isNull() || contentRect_.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // Setting the next texture or deleting the node then frees the old one.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture, even when the picture was already uploaded for an earlier
        // one.
        pictureChanged_ = true;
    }
    if (pictureChanged_) {
        node->setTexture(window()->createTextureFromImage(picture_));
        pictureChanged_ = false;
    }
    // After a resize the old picture is stretched to the new rectangle until its successor
    // arrives.
    node->setRect(contentRect_);
    node->setSourceRect(QRectF(QPointF(), picture_.size()));
    return node;
}

} // namespace tessaly::widgets
