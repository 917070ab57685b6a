/*
 * Checks how appearance settings turn stored keys and indexes into fonts, wallpapers and accents,
 * and how a colour is matched to the nearest accent. Lookups do not fail on a bad value: unknown
 * keys give the first catalogue entry and indexes are clamped. Decoded custom wallpapers go into a
 * static cache shared by all settings objects.
 */
#include "core/theme/accent_color_matcher.h"
#include "core/theme/appearance_settings.h"
#include "core/theme/veska_theme_preset.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QColor c(QRgb argb) { return QColor::fromRgba(argb); }

TEST(AccentColorMatcherTest, PicksTheNearestOptionByWeightedDistance)
{
    EXPECT_EQ(AccentColorMatcher::closestIndex(c(0xFF006AFD)), 0);
    EXPECT_EQ(AccentColorMatcher::closestIndex(c(0xFF475569)), 1);
    // The distance sums the squared channel differences with weights 2, 4 and 3 for red, green and
    // blue. Here they are 55, 100 and 24, giving 6050 + 40000 + 1728 = 47778, which beats the
    // 61711 of the red below.
    EXPECT_DOUBLE_EQ(AccentColorMatcher::weightedDistance(c(0xFF475569), c(0xFF10B981)), 47778);
    EXPECT_DOUBLE_EQ(AccentColorMatcher::weightedDistance(c(0xFF475569), c(0xFFEF4444)), 61711);
    EXPECT_EQ(AccentColorMatcher::closestIndex(c(0xFFFFD700)), 3);
    // Opacity is ignored.
    EXPECT_EQ(AccentColorMatcher::closestIndex(c(0x0010B981)), 1);
}

TEST(AppearanceSettingsTest, CataloguesHaveTheirFixedSizesAndDefaultsFirst)
{
    EXPECT_EQ(availableFontOptions().size(), 7);
    EXPECT_EQ(availableWallpapers().size(), 8);
    EXPECT_EQ(availableAccentColors().size(), 6);
    // The first entries serve as the fallback for unknown keys, so reordering a catalogue changes
    // what those keys resolve to.
    EXPECT_EQ(availableFontOptions().first().family, QStringLiteral("system"));
    EXPECT_EQ(availableWallpapers().first().id, QStringLiteral("default"));
    const auto& ocean = availableWallpapers().last();
    ASSERT_TRUE(ocean.darkGradient);
    EXPECT_EQ(ocean.darkGradient->to.rgba(), 0xFF1E1B4Bu);
}

TEST(AppearanceSettingsTest, UnknownKeysFallBackToTheFirstEntries)
{
    struct Case {
        QString fontFamily;
        QString expectedFamily;
        QString applied;
    };
    const Case cases[] = {
        {"Roboto", "Roboto", "VeskaRoboto"},
        {"Nunito", "Nunito", "Nunito"},
        {"Comic Sans", "system", "Segoe UI"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fontFamily.toStdString());
        const AppearanceSettings s{.fontFamily = k.fontFamily};
        EXPECT_EQ(s.currentFontOption().family, k.expectedFamily);
        const AppTextStyle style = s.currentFontOption().applyFont(AppTextStyle{.size = 14});
        EXPECT_EQ(style.family, k.applied);
        // Applying a font sets the family and the fallback list and leaves the size alone.
        EXPECT_EQ(style.size, 14);
        EXPECT_EQ(style.fallback->size(), 12);
    }
    // The id "custom" has no catalogue entry, so it resolves to the default wallpaper.
    const AppearanceSettings custom{.chatWallpaperId = QStringLiteral("custom")};
    EXPECT_EQ(custom.currentWallpaper().id, QStringLiteral("default"));
    EXPECT_EQ((AppearanceSettings{.chatWallpaperId = QStringLiteral("mint")}.currentWallpaper().darkColor.rgba()),
              0xFF064E3Bu);
}

TEST(AppearanceSettingsTest, AccentIndexIsClampedAndAppliesToTheDefaultDarkPresetOnly)
{
    // With six accents the valid indexes are 0 to 5, so 9 becomes 5 and -2 becomes 0.
    const std::pair<int, QRgb> cases[] = {{9, 0xFF06B6D4}, {-2, 0xFF0068FF}, {2, 0xFF8B5CF6}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ((AppearanceSettings{.accentColorIndex = index}.manualAccentColor().rgba()), expected) << index;

    const AppearanceSettings indigo{.accentColorIndex = 2};
    EXPECT_EQ(indigo.accentColorFor(*VeskaThemePreset::getById(QStringLiteral("veska_blue"))).rgba(), 0xFF8B5CF6u);
    EXPECT_EQ(indigo.accentColorFor(*VeskaThemePreset::getById(QStringLiteral("forest"))).rgba(), 0xFF22C55Eu);
}

TEST(AppearanceSettingsTest, CustomWallpaperDecodesAndTheCacheEmptiesPastFiveImages)
{
    EXPECT_FALSE(AppearanceSettings{.customWallpaperBase64 = QString()}.hasCustomWallpaper());
    EXPECT_FALSE(AppearanceSettings{.customWallpaperBase64 = QString()}.customWallpaperBytes());
    EXPECT_FALSE(AppearanceSettings{.customWallpaperBase64 = QStringLiteral("*not base64*")}.customWallpaperBytes());
    // Text that does not decode must not take up a place in the cache.
    EXPECT_FALSE(AppearanceSettings::wallpaperCacheHolds(QStringLiteral("*not base64*")));

    QStringList images;
    for (int i = 1; i <= 6; ++i)
        images << QByteArray("image-" + QByteArray::number(i)).toBase64();
    // The cache is static, so a wallpaper decoded earlier in the same process would count towards
    // the five filled here.
    for (int i = 0; i < 5; ++i) {
        const AppearanceSettings s{.customWallpaperBase64 = images[i]};
        EXPECT_TRUE(s.hasCustomWallpaper());
        EXPECT_EQ(s.customWallpaperBytes(), QByteArray("image-" + QByteArray::number(i + 1)));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(AppearanceSettings::wallpaperCacheHolds(images[i])) << i;
    // The sixth image does not push out a single old one: the five are cleared and it is stored
    // alone, hence a size of 1.
    AppearanceSettings{.customWallpaperBase64 = images[5]}.customWallpaperBytes();
    EXPECT_EQ(AppearanceSettings::wallpaperCacheSize(), 1);
    EXPECT_TRUE(AppearanceSettings::wallpaperCacheHolds(images[5]));
}

} // namespace
} // namespace tessaly::core
