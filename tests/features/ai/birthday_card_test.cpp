/*
 * Checks the drawn birthday cards by their pixels. Small helpers build a sample card, draw a
 * decoration alone and reduce images to a mean difference or a median colour. Exact comparison is
 * used where two drawings must match, and a tolerance where scaling, antialiasing or shading
 * shifts the values. Tests change one part of the sample card and compare renderings, which shows
 * whether that part affects the picture.
 */
#include "features/ai/birthdays/birthday_card.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaly::features::ai {
namespace {

// The empty last member is a null background, so the template's own background and decoration are
// drawn. Tests copy this card and change single fields.
BirthdayCard cardOf(BirthdayCardTemplate cardTemplate)
{
    return {cardTemplate, QStringLiteral("Trần Thị Bình"), QStringLiteral("Sinh nhật vui vẻ!"), QStringLiteral("An"), {}};
}

// Draws on a transparent canvas, so background and text cannot hide a difference between
// decorations. The scale is relative to a card of 360 px: 1080 pixels give 3.0 and 360 give 1.0.
QImage decorationOnly(BirthdayCardTemplate cardTemplate, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBirthdayCardDecoration(painter, cardTemplate, QSizeF(pixels, pixels), pixels / 360.0);
    return image;
}

// The mean difference of two pictures of one size, per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // Walks the size of the first image, which must not be empty, and reads the second at the same
    // positions, so it has to be at least as large. Pictures that differ by 10 in red alone give
    // 10 / 4 = 2.5.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

// Takes the median of each channel down one column, so the result may be a mix that no single
// pixel has. The count must be above zero and the rows must lie within the image.
QColor medianColour(const QImage& image, int x, int fromY, int count)
{
    std::vector<int> red, green, blue;
    for (int y = fromY; y < fromY + count; ++y) {
        const QColor c = image.pixelColor(x, y);
        red.push_back(c.red());
        green.push_back(c.green());
        blue.push_back(c.blue());
    }
    const auto median = [](std::vector<int>& values) {
        // Partial sorting is enough to put the middle value in place. With 40 values that is index
        // 20, so up to 19 outlying pixels cannot reach the result.
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    return QColor(median(red), median(green), median(blue));
}

TEST(BirthdayCardDrawing, TheSentImageIsA1080SquarePngWithScaledCorners)
{
    const QByteArray png = birthdayCardPng(cardOf(BirthdayCardTemplate::balloons));
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer);
    // The buffer carries no file name, so the format comes from the bytes themselves.
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(kBirthdayCardPixels, kBirthdayCardPixels));
    // Corners of radius 54 at this size: (10, 10) lies outside, (24, 24) inside.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    // Measured from the corner's centre at (54, 54), the first point is 44·√2 ≈ 62 away, beyond
    // the radius, and this one 30·√2 ≈ 42, within it.
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
    // The middle of the top edge is opaque, so the card reaches the border of the image with no
    // margin.
    EXPECT_EQ(qAlpha(image.pixel(540, 2)), 255);
}

TEST(BirthdayCardDrawing, DecorationsAreStableAndScaleWithTheCard)
{
    for (int i = 0; i < kBirthdayCardTemplateCount; ++i) {
        const BirthdayCardTemplate cardTemplate = birthdayCardTemplateAt(i);
        SCOPED_TRACE(birthdayCardTemplateName(cardTemplate).toStdString());
        const QImage large = decorationOnly(cardTemplate, 1080);
        // Exact equality: if a decoration scatters its shapes, it has to scatter them the same way
        // on each drawing.
        EXPECT_EQ(large, decorationOnly(cardTemplate, 1080));
        const QImage small = decorationOnly(cardTemplate, 360);
        // Shrinking by smooth scaling and drawing small directly blend edges differently, so the
        // two may differ by a mean of less than 3 in 255.
        EXPECT_LT(meanDifference(large.scaled(360, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small), 3.0);
        // The modulo wraps round, so the last template is compared with the first.
        EXPECT_NE(large, decorationOnly(birthdayCardTemplateAt((i + 1) % kBirthdayCardTemplateCount), 1080));
    }
    // The first text drawn at a size is antialiased a shade apart from the
    // glyphs cached for the next ones; a drawing that moved would differ by far more.
    EXPECT_LT(meanDifference(renderBirthdayCard(cardOf(BirthdayCardTemplate::confetti)),
                             renderBirthdayCard(cardOf(BirthdayCardTemplate::confetti))),
              0.1);
}

TEST(BirthdayCardDrawing, TemplatesDrawTheirOwnColours)
{
    struct Case {
        BirthdayCardTemplate cardTemplate;
        QColor topLeft;
    };
    const Case cases[] = {
        {BirthdayCardTemplate::balloons, QColor(0xFF7EB3)},
        {BirthdayCardTemplate::confetti, QColor(0x4F46E5)},
        {BirthdayCardTemplate::cake, QColor(0xFFF4E0)},
        {BirthdayCardTemplate::minimal, QColor(0xFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(birthdayCardTemplateName(c.cardTemplate).toStdString());
        const QImage image = renderBirthdayCard(cardOf(c.cardTemplate), 360);
        // Near the top-left corner, outside the minimal frame at 10 px; the
        // median keeps a decoration that happens to lie there out.
        const QColor shown = medianColour(image, 5, 30, 40);
        // A tolerance of 12 per channel leaves room for the shown colour to drift from the nominal
        // corner colour.
        EXPECT_NEAR(shown.red(), c.topLeft.red(), 12);
        EXPECT_NEAR(shown.green(), c.topLeft.green(), 12);
        EXPECT_NEAR(shown.blue(), c.topLeft.blue(), 12);
    }
    EXPECT_EQ(birthdayCardTemplateStyle(BirthdayCardTemplate::cake).label, QStringLiteral("Bánh kem"));
    EXPECT_EQ(birthdayCardTemplateName(BirthdayCardTemplate::minimal), QStringLiteral("BirthdayCardTemplate.minimal"));
}

TEST(BirthdayCardDrawing, APaintedBackgroundReplacesTemplateAndDecoration)
{
    BirthdayCard balloons = cardOf(BirthdayCardTemplate::balloons);
    BirthdayCard cake = cardOf(BirthdayCardTemplate::cake);
    // Twice as wide as high and smaller than the card, so the background has to be fitted to the
    // square.
    QImage green(200, 100, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    balloons.background = green;
    cake.background = green;
    const QImage painted = renderBirthdayCard(balloons, 360);
    // The template no longer matters, the cake's emoji included.
    EXPECT_EQ(painted, renderBirthdayCard(cake, 360));
    // Both samples lie in the middle column, clear of the rounded corners, a few pixels from the
    // top and the bottom edge.
    const QColor top = painted.pixelColor(180, 3);
    const QColor bottom = painted.pixelColor(180, 357);
    EXPECT_GT(top.green(), 150);
    EXPECT_LT(top.red(), 20);
    // Darker towards the bottom under the shade.
    EXPECT_LT(bottom.green(), top.green() - 40);
    EXPECT_NE(painted, renderBirthdayCard(cardOf(BirthdayCardTemplate::balloons), 360));
}

TEST(BirthdayCardDrawing, ABlankSignatureDrawsNoLine)
{
    BirthdayCard blank = cardOf(BirthdayCardTemplate::minimal);
    blank.signature = QStringLiteral("   ");
    BirthdayCard none = blank;
    none.signature.clear();
    EXPECT_EQ(renderBirthdayCard(blank, 360), renderBirthdayCard(none, 360));
    // The counterpart with a real signature: without it, a renderer that ignored signatures would
    // pass the line above.
    EXPECT_NE(renderBirthdayCard(blank, 360), renderBirthdayCard(cardOf(BirthdayCardTemplate::minimal), 360));
}

TEST(BirthdayCardDrawing, LongTextsStopAtTheirLineLimits)
{
    // Past two lines of the name and six of the wish, more text changes nothing.
    BirthdayCard longer = cardOf(BirthdayCardTemplate::cake);
    // Both texts must already overflow their limits here, 168 characters for the name and 504 for
    // the wish; shorter ones would let the addition below show up.
    longer.recipientName = QString(QStringLiteral("Nguyễn Thị Minh Khai ")).repeated(8);
    longer.wish = QString(QStringLiteral("Chúc bạn một năm mới thật nhiều niềm vui. ")).repeated(12);
    BirthdayCard longest = longer;
    longest.recipientName += QStringLiteral("Thêm nữa");
    longest.wish += QStringLiteral("Thêm nữa");
    EXPECT_EQ(renderBirthdayCard(longer, 360), renderBirthdayCard(longest, 360));
}

} // namespace
} // namespace tessaly::features::ai
