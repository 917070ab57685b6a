#include "shared/widgets/media/video_frame_picture.h"

#include <algorithm>
#include <optional>

namespace tessaly::widgets {
namespace {

// Where a frame's luma and chroma lie. Chroma is subsampled by two across,
// and down too for 4:2:0; its steps count bytes from one sample to the next
// (a pixel for luma, two pixels for chroma).
struct YuvPlanes {
    const uchar* luma;
    const uchar* blue;
    const uchar* red;
    int lumaStride;
    int chromaStride;
    int lumaStep;
    int chromaStep;
    int chromaRowShift;
};

// The planes of a mapped frame in a format read here.
std::optional<YuvPlanes> yuvPlanes(const QVideoFrame& frame)
{
    const auto plane = [&frame](int index) { return static_cast<const uchar*>(frame.bits(index)); };
    const int lumaStride = frame.bytesPerLine(0);
    const int chromaStride = frame.bytesPerLine(1);
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
        return YuvPlanes{plane(0), plane(1), plane(2), lumaStride, chromaStride, 1, 1, 1};
    case QVideoFrameFormat::Format_YV12:
        return YuvPlanes{plane(0), plane(2), plane(1), lumaStride, chromaStride, 1, 1, 1};
    case QVideoFrameFormat::Format_NV12:
        return YuvPlanes{plane(0), plane(1), plane(1) + 1, lumaStride, chromaStride, 1, 2, 1};
    case QVideoFrameFormat::Format_NV21:
        return YuvPlanes{plane(0), plane(1) + 1, plane(1), lumaStride, chromaStride, 1, 2, 1};
    case QVideoFrameFormat::Format_YUYV:
        return YuvPlanes{plane(0), plane(0) + 1, plane(0) + 3, lumaStride, lumaStride, 2, 4, 0};
    case QVideoFrameFormat::Format_UYVY:
        return YuvPlanes{plane(0) + 1, plane(0), plane(0) + 2, lumaStride, lumaStride, 2, 4, 0};
    default:
        return std::nullopt;
    }
}

int toByte(int value)
{
    return std::clamp(value >> 8, 0, 255);
}

// Studio-range BT.601, what cameras and the call's decoder send.
QImage fromYuv(const YuvPlanes& planes, const QRect& source)
{
    QImage picture(source.size(), QImage::Format_RGB32);
    for (int row = 0; row < source.height(); ++row) {
        const int y = source.y() + row;
        const uchar* luma = planes.luma + y * planes.lumaStride;
        const int chromaRow = (y >> planes.chromaRowShift) * planes.chromaStride;
        const uchar* blue = planes.blue + chromaRow;
        const uchar* red = planes.red + chromaRow;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < source.width(); ++column) {
            const int x = source.x() + column;
            const int c = 298 * (luma[x * planes.lumaStep] - 16) + 128;
            const int d = blue[(x / 2) * planes.chromaStep] - 128;
            const int e = red[(x / 2) * planes.chromaStep] - 128;
            out[column] = qRgb(toByte(c + 409 * e), toByte(c - 100 * d - 208 * e), toByte(c + 516 * d));
        }
    }
    return picture;
}

QImage unscaledPicture(QVideoFrame frame, const QRect& source)
{
    QImage picture;
    if (frame.map(QVideoFrame::ReadOnly)) {
        const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(frame.pixelFormat());
        if (const std::optional<YuvPlanes> planes = yuvPlanes(frame))
            picture = fromYuv(*planes, source);
        else if (packed != QImage::Format_Invalid)
            picture = QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), packed).copy(source);
        frame.unmap();
    }
    if (!picture.isNull())
        return picture;
    // Formats without a reader here, and frames in GPU memory, take Qt's own conversion.
    const QImage whole = frame.toImage();
    return whole.isNull() ? whole : whole.copy(source);
}

} // namespace

QImage videoFramePicture(const QVideoFrame& frame, const QRect& source, const QSize& size)
{
    const QRect within = source.intersected(QRect(QPoint(), frame.size()));
    if (!frame.isValid() || within.isEmpty() || size.isEmpty())
        return {};
    const QImage picture = unscaledPicture(frame, within);
    if (picture.isNull() || picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tessaly::widgets
