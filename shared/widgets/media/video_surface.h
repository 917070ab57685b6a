#pragma once

#include <QImage>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

class VideoPictureMaker;

// A film's picture drawn from the frames of its own sink as a plain texture,
// so it shows under every scene graph back end, the Software one included,
// where Qt's own video item draws nothing. Frames are turned into pictures
// of the size shown off the UI thread; those that come while one is made
// are dropped but the newest.
class VideoSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
    enum FillMode { Stretch = Qt::IgnoreAspectRatio, PreserveAspectFit = Qt::KeepAspectRatio, PreserveAspectCrop = Qt::KeepAspectRatioByExpanding };
    Q_ENUM(FillMode)

    explicit VideoSurface(QQuickItem* parent = nullptr);

    // Invokable too: a media player or capture session looks the sink up so.
    Q_INVOKABLE QVideoSink* videoSink() const { return sink_; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode);

Q_SIGNALS:
    void fillModeChanged();
    // A new picture is ready to draw.
    void frameShown();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void takeFrame(const QVideoFrame& frame);
    void takePicture();
    void relayout();
    void requestPicture();

    QVideoSink* sink_;
    VideoPictureMaker* maker_;
    FillMode fillMode_ = PreserveAspectFit;
    // The last frame, made again into a picture when the layout changes.
    QVideoFrame frame_;
    QImage picture_;
    bool pictureChanged_ = false;
    QRectF contentRect_;
    // The part of the frame shown, in the frame's pixels.
    QRect sourceRect_;
};

} // namespace tessaly::widgets
