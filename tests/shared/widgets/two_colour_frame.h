#pragma once

#include <QColor>
#include <QImage>
#include <QVideoFrame>
#include <cstdlib>

namespace tessaly::testing {

// Studio-range BT.601 values of the two halves' colours.
struct Yuv {
    uchar y, u, v;
};
inline constexpr Yuv kRedYuv{81, 90, 240};
inline constexpr Yuv kBlueYuv{41, 240, 110};

// A frame whose left half is red and right half blue, in the given format:
// one of the four 4:2:0 layouts, YUYV or UYVY, or a packed one Qt maps to a
// QImage format. Width and height are even.
inline QVideoFrame twoColourFrame(QVideoFrameFormat::PixelFormat format, QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const auto half = [&size](int x) { return x < size.width() / 2 ? kRedYuv : kBlueYuv; };
    const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(format);
    if (packed != QImage::Format_Invalid) {
        QImage over(frame.bits(0), size.width(), size.height(), frame.bytesPerLine(0), packed);
        over.fill(Qt::blue);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                over.setPixelColor(x, y, Qt::red);
        frame.unmap();
        return frame;
    }
    if (format == QVideoFrameFormat::Format_YUYV || format == QVideoFrameFormat::Format_UYVY) {
        const bool lumaFirst = format == QVideoFrameFormat::Format_YUYV;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); x += 2) {
                const Yuv colour = half(x);
                uchar* pair = frame.bits(0) + y * frame.bytesPerLine(0) + 2 * x;
                const uchar bytes[4] = {colour.y, colour.u, colour.y, colour.v};
                for (int i = 0; i < 4; ++i)
                    pair[lumaFirst ? i : i ^ 1] = bytes[i];
            }
        frame.unmap();
        return frame;
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = half(x).y;
    const bool interleaved = format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    const bool redFirst = format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV21;
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x) {
            const Yuv colour = half(2 * x);
            const uchar first = redFirst ? colour.v : colour.u;
            const uchar second = redFirst ? colour.u : colour.v;
            if (interleaved) {
                uchar* pair = frame.bits(1) + y * frame.bytesPerLine(1) + 2 * x;
                pair[0] = first;
                pair[1] = second;
            } else {
                frame.bits(1)[y * frame.bytesPerLine(1) + x] = first;
                frame.bits(2)[y * frame.bytesPerLine(2) + x] = second;
            }
        }
    frame.unmap();
    return frame;
}

// Whether a pixel is that colour, give or take what conversion rounds.
inline bool near(QColor seen, QColor expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 12; };
    return close(seen.red(), expected.red()) && close(seen.green(), expected.green())
        && close(seen.blue(), expected.blue());
}

} // namespace tessaly::testing
