/*
 * Checks how a full colour set is derived from a theme preset, how readable the derived text
 * colours are, and how two sets are blended. The presets reach the derivation through a local
 * helper that copies their fields and lets a test choose the primary colour separately. Contrast
 * is measured against both the background and the surface, since text can stand on either.
 */
#include "core/theme/veska_colors.h"
#include "core/theme/color_contrast.h"
#include "core/theme/veska_theme_preset.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The primary colour is a separate argument, so a test can pair a preset with an accent other than
// its own.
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
    EXPECT_EQ(colors.accentSurface, veska.accentSurface);
    // The preset passes in no status colours, so these must come from the default set.
    EXPECT_EQ(colors.success, VeskaColors::dark().success);
    EXPECT_EQ(colors.busy, VeskaColors::dark().busy);

    const auto& cream = *VeskaThemePreset::getById(QStringLiteral("cream"));
    // 0.12 of 255 is 30.6, which must round up to 31, or 0x1F; truncating would give 0x1E.
    EXPECT_EQ(fromPreset(cream, cream.primary).primaryLight.rgba(), 0x1FD97706u); // 0.12
}

TEST(VeskaColorsTest, EveryPresetsAccentAndTertiaryTextReadOnItsBackgroundAndSurface)
{
    for (const VeskaThemePreset& p : VeskaThemePreset::allPresets()) {
        const VeskaColors colors = fromPreset(p, p.primary);
        // Light presets get a lower floor for the faint text than dark ones.
        const double tertiaryMinimum = p.isDark() ? 4.5 : 3.5;
        for (const QColor& behind : {p.background, p.surface}) {
            EXPECT_GE(contrastRatio(colors.accentText, behind), 4.5) << p.id.toStdString();
            EXPECT_GE(contrastRatio(colors.textTertiary, behind), tertiaryMinimum) << p.id.toStdString();
            // Status colours are held to a minimum on light presets alone; dark ones are not
            // checked here.
            if (!p.isDark()) {
                for (const QColor& status : {colors.success, colors.warning, colors.error, colors.info})
                    EXPECT_GE(contrastRatio(status, behind), 3.5) << p.id.toStdString();
            }
            // Still fainter than the secondary text, or the secondary text itself.
            EXPECT_LE(contrastRatio(colors.textTertiary, behind), contrastRatio(p.textSecondary, behind) + 1e-9)
                << p.id.toStdString();
        }
    }
    // An accent that already reads stays the accent.
    const auto& graphite = *VeskaThemePreset::getById(QStringLiteral("graphite"));
    EXPECT_EQ(fromPreset(graphite, graphite.primary).accentText, graphite.primary);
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
    // The end points must be exact, as the whole sets are compared with ==.
    EXPECT_EQ(a.lerp(b, 1), b);
    const VeskaColors half = a.lerp(b, 0.5);
    // White halfway to 0xFF112117.
    EXPECT_EQ(half.background.rgba(), 0xFF88908Bu);
    // Both default sets share this colour, so blending must leave it unchanged.
    EXPECT_EQ(half.primary, a.primary);
    // Alpha is blended like the other channels, and half of 255 is 127.5, which is cut to 127, or
    // 0x7F, not rounded up.
    EXPECT_EQ(lerpColor(QColor::fromRgba(0x00000000), QColor::fromRgba(0xFFFFFFFF), 0.5).rgba(), 0x7F7F7F7Fu);
}

} // namespace
} // namespace tessaly::core
