#include "core/theme/veska_colors.h"
#include "core/theme/veska_theme_preset.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

VeskaColors fromPreset(const VeskaThemePreset& p, const QColor& primary)
{
    return VeskaColors::fromPreset({.accentSurface = p.accentSurface,
                                    .background = p.background,
                                    .border = p.border,
                                    .isDark = p.isDark(),
                                    .primary = primary,
                                    .secondary = p.secondary,
                                    .surface = p.surface,
                                    .textPrimary = p.textPrimary,
                                    .textSecondary = p.textSecondary});
}

TEST(VeskaColorsTest, FromPresetDerivesPrimaryLightAndTertiaryText)
{
    const auto& veska = *VeskaThemePreset::getById(QStringLiteral("veska_blue"));
    const VeskaColors colors = fromPreset(veska, QColor::fromRgba(0xFF0068FF));
    EXPECT_EQ(colors.primary.rgba(), 0xFF0068FFu);
    // 0.24 of 255, rounded.
    EXPECT_EQ(colors.primaryLight.rgba(), 0x3D0068FFu);
    // 35 % of the way from 0xFF9DB8A8 to 0xFF112117, worked by hand.
    EXPECT_EQ(colors.textTertiary.rgba(), 0xFF6C8375u);
    EXPECT_EQ(colors.accentSurface, veska.accentSurface);
    EXPECT_EQ(colors.success, VeskaColors::dark().success);
    EXPECT_EQ(colors.busy, VeskaColors::dark().busy);

    const auto& cream = *VeskaThemePreset::getById(QStringLiteral("cream"));
    EXPECT_EQ(fromPreset(cream, cream.primary).primaryLight.rgba(), 0x1FD97706u); // 0.12
}

TEST(VeskaColorsTest, DefaultSetsDifferOnlyInTheBrightnessColours)
{
    EXPECT_EQ(VeskaColors::light().background.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(VeskaColors::dark().background.rgba(), 0xFF112117u);
    EXPECT_EQ(VeskaColors::light().textTertiary.rgba(), 0xFF94A3B8u);
    EXPECT_EQ(VeskaColors::dark().accentSurface.rgba(), 0xFF272F3Au);
    EXPECT_EQ(VeskaColors::light().warning, VeskaColors::dark().warning);
}

TEST(VeskaColorsTest, LerpMovesEveryChannelLinearly)
{
    const VeskaColors& a = VeskaColors::light();
    const VeskaColors& b = VeskaColors::dark();
    EXPECT_EQ(a.lerp(b, 0), a);
    EXPECT_EQ(a.lerp(b, 1), b);
    const VeskaColors half = a.lerp(b, 0.5);
    // White halfway to 0xFF112117.
    EXPECT_EQ(half.background.rgba(), 0xFF88908Bu);
    EXPECT_EQ(half.primary, a.primary);
    EXPECT_EQ(lerpColor(QColor::fromRgba(0x00000000), QColor::fromRgba(0xFFFFFFFF), 0.5).rgba(), 0x7F7F7F7Fu);
}

} // namespace
} // namespace tessaly::core
