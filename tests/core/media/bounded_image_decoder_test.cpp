/*
 * Encodes plain pictures in memory and decodes them with an edge limit, checking size, colour and
 * the error raised for bad data.
 */
#include "core/media/bounded_image_decoder.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The buffer writes straight into the byte array, so no file is needed.
QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(BoundedImageDecoder, LongerSideIsBroughtDownToTheLimit)
{
    struct Case {
        int width, height, maxEdge;
        const char* format;
        QSize expected;
    };
    // The shorter side is rounded: 1000 * 2048 / 5000 is 409.6 and becomes 410. A side equal to
    // the limit is left alone, and a smaller picture is not enlarged.
    const Case cases[] = {
        {5000, 1000, 2048, "PNG", {2048, 410}},
        {1000, 5000, 2048, "JPG", {410, 2048}},
        {1280, 720, 640, "JPG", {640, 360}},
        {2048, 100, 2048, "PNG", {2048, 100}},
        {300, 200, 640, "PNG", {300, 200}},
    };
    for (const Case& c : cases) {
        const QImage image = decodeImageBounded(encoded(c.width, c.height, c.format), c.maxEdge);
        EXPECT_EQ(image.size(), c.expected) << c.width << "x" << c.height << " " << c.format;
        // darkCyan has a green value of 128, so the bound of 100 leaves room for JPEG loss while
        // still catching a black picture.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).green() > 100, true);
    }
}

TEST(BoundedImageDecoder, UndecodableBytesRaiseTheDecodersReason)
{
    try {
        decodeImageBounded(QByteArray("not a picture at all"));
        FAIL() << "decoded garbage";
    } catch (const std::runtime_error& error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty());
    }
}

} // namespace
} // namespace tessaly::core
