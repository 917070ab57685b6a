/*
 * Checks how the decode size is worked out from a source size, and that decoding real PNG bytes
 * arrives at that size.
 */
#include "platform/ui/image_decode.h"
#include "tests/support/png_bytes.h"

#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

QByteArray png(QSize size) { return testing::pngBytes(size, Qt::red); }

struct DecodeCase {
    QSize source;
    int target;
    QSize expected;
};

TEST(ImageDecodeTest, TheShorterSideBecomesTheTargetAndIsNeverEnlarged)
{
    // {1000, 10} at 1 shrinks tenfold to {100, 1}. A source with an empty side gives a default
    // QSize, which is invalid rather than 0 x 0.
    const DecodeCase cases[] = {
        {{400, 200}, 64, {128, 64}},  // wide: height follows the target
        {{200, 400}, 64, {64, 128}},  // tall: width follows the target
        {{300, 300}, 40, {40, 40}},
        {{30, 50}, 64, {30, 50}},     // smaller than the target: as it is
        {{1000, 10}, 1, {100, 1}},
        {{0, 10}, 64, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeSizeFor(c.source, c.target), c.expected) << c.source.width() << "x" << c.source.height();
}

TEST(ImageDecodeTest, DecodesBytesAtTheTargetSizeAndRefusesWhatIsNoPicture)
{
    const QImage decoded = decodeImage(png({300, 150}), 40);
    // The shorter side 150 becomes 40, so 300 becomes 300 * 40 / 150 = 80.
    EXPECT_EQ(decoded.size(), QSize(80, 40));
    EXPECT_EQ(decoded.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_TRUE(decodeImage("not an image", 40).isNull());
    EXPECT_TRUE(decodeImage({}, 40).isNull());
}

} // namespace
} // namespace tessaly::platform
