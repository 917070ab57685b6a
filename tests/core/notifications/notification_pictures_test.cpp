/*
 * Covers the pictures shown in notifications: discs with initials drawn from a name, the avatar
 * service that falls back to them, and the downscaler for previews. The pictures are decoded again
 * and checked by size and by single pixels, so the tests do not depend on the exact bytes of an
 * encoder.
 */
#include "core/notifications/initial_avatar_generator.h"
#include "core/notifications/notification_avatar_service.h"
#include "core/notifications/notification_media_preview_service.h"

#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Encodes in memory; a quality of -1 leaves the choice to Qt. The buffer writes straight into
// bytes, which is why that array is declared first.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

TEST(InitialAvatarGeneratorTest, TakesTheNamesInitialsWithoutDiacritics)
{
    // The initials come from the first and last word, and the part after " - " does not count:
    // Alpha and Gamma give AG. A single word gives its first two letters, a single character
    // stands alone, and a blank name gives a question mark.
    const std::pair<const char*, const char*> cases[] = {
        {"Alpha Beta Gamma - Phòng Kế toán", "AG"}, {"Đào", "DA"}, {"  nguyễn   ánh  ", "NA"},
        {"(", "("}, {"   ", "?"}, {"Ư", "U"},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(InitialAvatarGenerator::getInitials(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
    EXPECT_EQ(InitialAvatarGenerator::colorFor(QStringLiteral("An")), QColor(245, 158, 11));
}

TEST(InitialAvatarGeneratorTest, DrawsAWhiteLetteredDiscOnATransparentSquare)
{
    // A blank name gets no picture at all, although getInitials would answer with a question mark.
    EXPECT_FALSE(InitialAvatarGenerator::generatePngBytes(QStringLiteral("  ")));
    const QImage picture = QImage::fromData(*InitialAvatarGenerator::generatePngBytes(QStringLiteral("An")));
    ASSERT_EQ(picture.size(), QSize(96, 96));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(picture.pixelColor(48, 6), QColor(245, 158, 11)) << "the disc, above the letters";
    // Only fully white, opaque pixels count, in the 36 by 36 square at the centre. The low
    // threshold leaves room for different fonts and for smoothed letter edges.
    int white = 0;
    for (int y = 30; y < 66; ++y)
        for (int x = 30; x < 66; ++x)
            white += picture.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 20) << "the initials";
    const QImage chinese = QImage::fromData(*InitialAvatarGenerator::generatePngBytes(QStringLiteral("王小明")));
    EXPECT_EQ(chinese.pixelColor(48, 48), InitialAvatarGenerator::colorFor(QStringLiteral("王小明")))
        << "letters the font lacks leave a plain disc";
}

TEST(NotificationAvatarServiceTest, AWebAddressIsNeverFetchedAndABlankNameHasNoPicture)
{
    NotificationAvatarService avatars;
    const QString account = QStringLiteral("@me:hs");
    // With a web address the service still returns a picture, drawn from the name.
    const auto first = avatars.getAvatarOrInitial(account, QStringLiteral("https://web/x.png"), QStringLiteral("Tên 0"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(avatars.peek(account, QStringLiteral("https://web/x.png"))) << "a web address is never fetched";
    EXPECT_FALSE(tessaly::testing::awaitTask(avatars.resolve(account, QStringLiteral("https://web/x.png"))));
    EXPECT_FALSE(avatars.getAvatarOrInitial(account, std::nullopt, QStringLiteral(" ")));
}

TEST(NotificationImageDownscalerTest, PassesSmallPicturesAndShrinksLargeOnesToFit)
{
    // Random pixels compress badly, which pushes the JPEG over the 524,288 bytes that pass
    // unchanged. The two asserts below make sure it also stays within 3,145,728 bytes, so that the
    // shrinking path is the one tested.
    QImage noise(4000, 3000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < noise.height(); y += 1)
        for (int x = 0; x < noise.width(); x += 16)
            noise.setPixel(x, y, random->generate());
    const QByteArray photo = encoded(noise, "JPEG", 60);
    ASSERT_GT(photo.size(), 524'288);
    ASSERT_LE(photo.size(), 3'145'728);
    const auto shrunk = NotificationImageDownscaler::shrinkForNotification(photo);
    ASSERT_TRUE(shrunk);
    EXPECT_LE(shrunk->size(), 524'288);
    // The longer side becomes 512 and the ratio is kept: 3000 * 512 / 4000 = 384.
    EXPECT_EQ(QImage::fromData(*shrunk).size(), QSize(512, 384));

    // 400 KiB lies under the limit, and the bytes are no image, so getting them back unchanged
    // shows that nothing tried to decode them.
    const QByteArray small(400 * 1024, 'x');
    EXPECT_EQ(NotificationImageDownscaler::shrinkForNotification(small), small) << "small bytes pass undecoded";
    // 4 MiB is over the upper limit and is refused. The 600 KiB below lie between the limits, so
    // they are decoded, and that fails.
    EXPECT_FALSE(NotificationImageDownscaler::shrinkForNotification(QByteArray(4 * 1024 * 1024, 'x')));
    EXPECT_FALSE(NotificationImageDownscaler::shrinkForNotification(QByteArray(600 * 1024, 'x'))) << "no picture";
}

} // namespace
} // namespace tessaly::core
