/*
 * Checks the rules behind the media bubbles without a window: how large a picture is shown, how
 * wide it is decoded, how its pixel size is read from bytes, and which bytes the static cache
 * keeps. The sizing tests are tables of inputs and worked results, while the cache test stores
 * entries in a set order and looks at which survive. The cache is shared by the whole process, so
 * that test empties it before and after.
 */
#include "core/media/media_aspect_ratio.h"
#include "features/chat/attachments/media_pixel_size.h"
#include "features/chat/media/chat_image_bytes.h"
#include "features/chat/media/chat_media_dimension_policy.h"
#include "tests/support/png_bytes.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using Side = std::optional<qint64>;

TEST(MediaSizingTest, TheDisplaySizeFitsTheStoredSizeIntoTheBubbleBox)
{
    // A side or bound left empty stands for one that is not known or not set.
    struct Case {
        Side width;
        Side height;
        std::optional<double> maxWidth;
        std::optional<double> maxHeight;
        double shownWidth;
        double shownHeight;
    };
    // The box is 280 × 340: 1080 × 1920 is limited by height, 340 × 1080 / 1920 = 191.25. If
    // either side is missing, zero or negative, the ratio 1.33 is used. Extreme ratios are
    // bounded, and not alike in both directions: 100000 × 1 comes out at 10:1 and 1 × 100000 at
    // 1:1000. Bounds larger than the box do not enlarge the picture.
    const Case cases[] = {
        {1920, 1080, {}, {}, 280, 157.5},
        {1080, 1920, {}, {}, 191.25, 340},
        // Exactly 14/17 is still as wide as the box.
        {280, 340, {}, {}, 280, 340},
        {0, 100, {}, {}, 280, 280 / 1.33},
        {1200, std::nullopt, {}, {}, 280, 280 / 1.33},
        {-5, -5, {}, {}, 280, 280 / 1.33},
        {100000, 1, {}, {}, 280, 28},
        {1, 100000, {}, {}, 0.34, 340},
        // Bounded: first the width, then the height, the ratio kept.
        {std::nullopt, std::nullopt, 200, {}, 200, 200 / 1.33},
        {std::nullopt, std::nullopt, 200, 100, 133, 100},
        {1080, 1920, {}, 170, 95.625, 170},
        {1920, 1080, 400, 400, 280, 157.5},
    };
    for (const Case& c : cases) {
        const QSizeF size = ChatMediaDimensionPolicy::displaySize(c.width, c.height, c.maxWidth, c.maxHeight);
        EXPECT_NEAR(size.width(), c.shownWidth, 1e-9) << c.width.value_or(-1) << "x" << c.height.value_or(-1);
        EXPECT_NEAR(size.height(), c.shownHeight, 1e-9) << c.width.value_or(-1) << "x" << c.height.value_or(-1);
    }
}

TEST(MediaSizingTest, PicturesDecodeAtTwoAndAHalfTimesTheirWidthWithinBounds)
{
    // 100 would give 250 and is raised to 360, 200 gives 500, and 500 would give 1250 and is cut
    // to 1080. 144 and 432 meet the two limits exactly.
    const std::pair<double, int> cases[] = {{100, 360}, {144, 360}, {200, 500}, {280, 700}, {432, 1080}, {500, 1080}};
    for (const auto& [shown, decoded] : cases)
        EXPECT_EQ(ChatMediaDimensionPolicy::decodeWidth(shown), decoded) << shown;
}

TEST(MediaSizingTest, APixelSizeComparesHashesAndPrintsByBothSides)
{
    const MediaPixelSize a{1920, 1080};
    EXPECT_EQ(a, (MediaPixelSize{1920, 1080}));
    EXPECT_NE(a, (MediaPixelSize{1080, 1920}));
    EXPECT_EQ(qHash(a), qHash(MediaPixelSize{1920, 1080}));
    // The set drops the repeated size, which takes equal hashes as well as equality. Swapped sides
    // remain a separate entry.
    EXPECT_EQ(QSet<MediaPixelSize>({a, {1080, 1920}, a}).size(), 2);
    EXPECT_EQ(a.toString(), QStringLiteral("MediaPixelSize(1920x1080)"));
}

TEST(MediaSizingTest, ProbingReadsPicturesWithinTheByteLimitOnly)
{
    EXPECT_EQ(probeImage(testing::pngBytes({64, 48}, Qt::green)), (MediaPixelSize{64, 48}));
    EXPECT_EQ(probeImage({}), std::nullopt);
    EXPECT_EQ(probeImage(QByteArray("not a picture at all")), std::nullopt);
    // A picture padded to the limit is read; one byte more is not opened.
    QByteArray atLimit = testing::pngBytes({8, 8}, Qt::green);
    // Zeros after the end of the PNG do not alter the picture, so the length alone decides between
    // the two results.
    atLimit.resize(kMediaProbeByteLimit, '\0');
    EXPECT_EQ(probeImage(atLimit), (MediaPixelSize{8, 8}));
    atLimit.append('\0');
    EXPECT_EQ(probeImage(atLimit), std::nullopt);
}

TEST(MediaSizingTest, TheBubbleByteCacheKeepsTheNewestAndDropsTheFirstStored)
{
    ChatImageBytes::clearStaticCacheForTesting();
    const auto event = [](int i) { return QStringLiteral("$") + QString::number(i); };
    // Bytes are saved under the key made from an event id, while cached() takes the event id
    // itself.
    const auto key = [&](int i) { return ChatImageBytes::staticKey(event(i)); };
    // An empty key and empty bytes must leave the counting below undisturbed.
    ChatImageBytes::saveToStaticCache(QString(), "bytes");
    ChatImageBytes::saveToStaticCache(key(0), QByteArray());
    for (int i = 0; i < 150; ++i)
        ChatImageBytes::saveToStaticCache(key(i), QByteArray::number(i));
    // Storing again keeps its place; reading changes nothing either.
    ChatImageBytes::saveToStaticCache(key(0), "again");
    // The 151st distinct key pushes out one entry. It is key 0, the first stored, although it was
    // rewritten a moment ago; dropping the least recently used would have taken key 1.
    ChatImageBytes::saveToStaticCache(key(150), "150");
    const auto held = [&](int i) { return ChatImageBytes::cached(event(i)); };
    EXPECT_EQ(held(0), std::nullopt);
    EXPECT_EQ(held(1), QByteArray("1"));
    EXPECT_EQ(held(150), QByteArray("150"));
    ChatImageBytes::clearStaticCacheForTesting();
}

} // namespace
} // namespace tessaly::features::chat
