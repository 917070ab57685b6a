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

// What a pixel's chroma adds to its red, green and blue, in 1/256 steps.
struct ChromaTerms {
    int red;
    int green;
    int blue;
};

// Studio-range BT.601, what cameras and the call's decoder send.
ChromaTerms chromaTerms(int blue, int red)
{
    const int d = blue - 128;
    const int e = red - 128;
    return {409 * e, -100 * d - 208 * e, 516 * d};
}

QRgb rgbOf(int luma, const ChromaTerms& chroma)
{
    const int c = 298 * (luma - 16) + 128;
    return qRgb(toByte(c + chroma.red), toByte(c + chroma.green), toByte(c + chroma.blue));
}

// A picture pixel for each frame pixel; two neighbours share their chroma.
// The steps are constants, so that the loop compiles to straight reads.
template <int LumaStep, int ChromaStep>
void convertRow(const YuvPlanes& planes, int y, int first, int width, QRgb* out)
{
    const uchar* luma = planes.luma + y * planes.lumaStride + first * LumaStep;
    const int chromaRow = (y >> planes.chromaRowShift) * planes.chromaStride + (first >> 1) * ChromaStep;
    const uchar* blue = planes.blue + chromaRow;
    const uchar* red = planes.red + chromaRow;
    int column = 0;
    if (first & 1) {
        *out++ = rgbOf(*luma, chromaTerms(*blue, *red));
        luma += LumaStep;
        blue += ChromaStep;
        red += ChromaStep;
        column = 1;
    }
    for (; column + 1 < width; column += 2) {
        const ChromaTerms chroma = chromaTerms(*blue, *red);
        out[0] = rgbOf(luma[0], chroma);
        out[1] = rgbOf(luma[LumaStep], chroma);
        out += 2;
        luma += 2 * LumaStep;
        blue += ChromaStep;
        red += ChromaStep;
    }
    if (column < width)
        *out = rgbOf(*luma, chromaTerms(*blue, *red));
}

void convertRow(const YuvPlanes& planes, int y, int first, int width, QRgb* out)
{
    if (planes.lumaStep == 2)
        convertRow<2, 4>(planes, y, first, width, out);
    else if (planes.chromaStep == 2)
        convertRow<1, 2>(planes, y, first, width, out);
    else
        convertRow<1, 1>(planes, y, first, width, out);
}

// A picture pixel for each `shrink` by `shrink` block of frame pixels: the
// block's mean luma, so that fine detail does not alias, and the chroma at
// its middle.
void shrinkRow(const YuvPlanes& planes, int top, int first, int width, int shrink, QRgb* out)
{
    const int middle = top + shrink / 2;
    const int chromaRow = (middle >> planes.chromaRowShift) * planes.chromaStride;
    const uchar* blue = planes.blue + chromaRow;
    const uchar* red = planes.red + chromaRow;
    const int area = shrink * shrink;
    for (int column = 0; column < width; ++column) {
        const int left = first + column * shrink;
        int sum = 0;
        for (int dy = 0; dy < shrink; ++dy) {
            const uchar* luma = planes.luma + (top + dy) * planes.lumaStride;
            for (int x = left; x < left + shrink; ++x)
                sum += luma[x * planes.lumaStep];
        }
        const int x = (left + shrink / 2) >> 1;
        out[column] = rgbOf((sum + area / 2) / area,
                            chromaTerms(blue[x * planes.chromaStep], red[x * planes.chromaStep]));
    }
}

// The source read at a `shrink`-th of its size, the few pixels that do not
// fill a block left off evenly on both sides.
QImage fromYuv(const YuvPlanes& planes, const QRect& source, int shrink)
{
    QImage picture(source.size() / shrink, QImage::Format_RGB32);
    const int left = source.x() + source.width() % shrink / 2;
    const int top = source.y() + source.height() % shrink / 2;
    for (int row = 0; row < picture.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(row));
        if (shrink == 1)
            convertRow(planes, top + row, left, picture.width(), out);
        else
            shrinkRow(planes, top + row * shrink, left, picture.width(), shrink, out);
    }
    return picture;
}

// The source at a `shrink`-th of its size where the frame's planes are read
// here, whole otherwise.
QImage readPicture(QVideoFrame frame, const QRect& source, int shrink)
{
    QImage picture;
    if (frame.map(QVideoFrame::ReadOnly)) {
        const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(frame.pixelFormat());
        if (const std::optional<YuvPlanes> planes = yuvPlanes(frame))
            picture = fromYuv(*planes, source, shrink);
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
    // Whole blocks of pixels shrink cheaply; the smooth scaling only finishes off.
    const int shrink = std::max(1, std::min(within.width() / size.width(), within.height() / size.height()));
    const QImage picture = readPicture(frame, within, shrink);
    if (picture.isNull() || picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tessaly::widgets
