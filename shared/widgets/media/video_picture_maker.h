#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QVideoFrame>
#include <functional>
#include <optional>

namespace tessaly::widgets {

// One frame to draw: the part of it shown and the pixels it takes on screen.
struct VideoPictureJob {
    QVideoFrame frame;
    QRect source;
    QSize size;
};

// Turns frames into pictures on a worker thread, one at a time. A frame
// submitted while one is converted takes the place of any frame still
// waiting, so a view that falls behind drops frames instead of queueing them.
class VideoPictureMaker : public QObject {
    Q_OBJECT

public:
    using Convert = std::function<QImage(const VideoPictureJob&)>;

    // Without a conversion, the frame's own planes are read (videoFramePicture).
    explicit VideoPictureMaker(QObject* parent = nullptr, Convert convert = {});

    void submit(VideoPictureJob job);
    // The picture of the job converted last.
    const QImage& picture() const { return picture_; }

Q_SIGNALS:
    void pictureMade();

private:
    QCoro::Task<void> convertWaiting();

    Convert convert_;
    std::optional<VideoPictureJob> waiting_;
    bool converting_ = false;
    QImage picture_;
};

} // namespace tessaly::widgets
