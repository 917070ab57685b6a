/*
 * Checks QR images by their pixels: the width shows which version was chosen, and the corners show
 * the colours and the one-pixel modules.
 */
#include "platform/ui/qr_image.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace tessaly::platform::ui {
namespace {

bool dark(const QImage& image, int x, int y)
{
    // Alpha is tested too, because a fully transparent pixel can also have a grey value of 0.
    return qAlpha(image.pixel(x, y)) == 255 && qGray(image.pixel(x, y)) == 0;
}

TEST(QrImageTest, UsesTheSmallestVersionForTheByteCountAtLevelL)
{
    // Byte-mode capacities at level L: 17 bytes in version 1, 106 in version 5.
    const struct {
        qsizetype bytes;
        // A version v symbol is 17 + 4 * v modules wide: 21 for version 1, 37 for 5 and 177 for
        // 40. The image has no margin.
        int width;
    } cases[] = {{1, 21}, {17, 21}, {18, 25}, {83, 37}, {106, 37}, {107, 41}, {2953, 177}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes);
        // Bytes of every value, NUL and high bytes among them, go in unchanged.
        QByteArray bytes(test.bytes, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 37);
        const QImage image = qrCodeImage(bytes);
        EXPECT_EQ(image.width(), test.width);
        EXPECT_EQ(image.height(), test.width);
    }
}

TEST(QrImageTest, DrawsFinderPatternsInBlackOnTransparent)
{
    // The explicit length keeps the trailing NUL, which a plain C string would lose.
    const QImage image = qrCodeImage(QByteArray("MATRIX\x02\x00", 8));
    const int last = image.width() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}}) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        // dx and dy step from the corner towards the inside of the 7 x 7 pattern, whose centre is
        // 3 modules in.
        const int dx = x == 0 ? 1 : -1;
        const int dy = y == 0 ? 1 : -1;
        EXPECT_TRUE(dark(image, x, y));             // outer ring
        EXPECT_FALSE(dark(image, x + dx, y + dy)); // white ring
        EXPECT_EQ(qAlpha(image.pixel(x + dx, y + dy)), 0);
        EXPECT_TRUE(dark(image, x + 3 * dx, y + 3 * dy)); // centre
    }
}

TEST(QrImageTest, RefusesWhatNoVersionHolds)
{
    EXPECT_THROW(qrCodeImage(QByteArray()), QrImageError);
    try {
        // One byte more than the 2953 that fit above.
        qrCodeImage(QByteArray(2954, 'x'));
        ADD_FAILURE() << "encoded";
    } catch (const QrImageError& error) {
        EXPECT_STREQ(error.what(), "the data is too large for a QR code");
    }
}

} // namespace
} // namespace tessaly::platform::ui
