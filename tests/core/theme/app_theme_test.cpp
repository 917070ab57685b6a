/*
 * Builds complete themes from presets and settings and compares the resulting colours, text styles
 * and component styles with fixed values or with the preset itself. A preset supplies the colours,
 * the settings supply the font and a manual accent, and the component themes are derived from
 * both. Building a theme also changes the font that the static typography styles report, so the
 * order of calls matters wherever those are read.
 */
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/appearance_settings.h"
#include "tests/core/theme/preset_by_id.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::preset;

TEST(AppThemeTest, DefaultThemesUseTheDefaultColoursAndExtensions)
{
    const AppThemeData dark = AppTheme::dark();
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(dark.scaffoldBackground.rgba(), 0xFF112117u);
    EXPECT_EQ(dark.colorScheme.surface.rgba(), 0xFF1C2E24u);
    EXPECT_EQ(dark.colorScheme.onSurface.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.colorScheme.primary.rgba(), 0xFF006AFDu);
    EXPECT_EQ(dark.colorScheme.secondary.rgba(), 0xFF005AE0u);
    EXPECT_EQ(dark.extension, VeskaColors::dark());

    const AppThemeData light = AppTheme::light();
    EXPECT_FALSE(light.isDark());
    EXPECT_EQ(light.scaffoldBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.colorScheme.surface.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.textTheme.bodyMedium.color->rgba(), 0xFF1E293Bu);
    EXPECT_EQ(light.extension, VeskaColors::light());
}

// Accent index 3 is the orange 0xFFF97316. It replaces the primary of veska_blue in both the
// colour scheme and the extension, while forest keeps its own green.
TEST(AppThemeTest, TheManualAccentAppliesOnlyToTheDefaultDarkPreset)
{
    const AppearanceSettings orange{.accentColorIndex = 3};
    EXPECT_EQ(AppTheme::fromPreset(preset("forest"), orange).colorScheme.primary.rgba(), 0xFF22C55Eu);
    const AppThemeData veska = AppTheme::fromPreset(preset("veska_blue"), orange);
    EXPECT_EQ(veska.colorScheme.primary.rgba(), 0xFFF97316u);
    EXPECT_EQ(veska.extension.primary.rgba(), 0xFFF97316u);
    // The manual accent replaces the primary colour but leaves the preset's accent surface as it
    // was.
    EXPECT_EQ(veska.extension.accentSurface, preset("veska_blue").accentSurface);
}

TEST(AppThemeTest, StaticStylesFollowTheFontOfTheLastBuiltTheme)
{
    // The returned theme is dropped on purpose: the call matters for the font it leaves behind for
    // the static styles.
    AppTheme::fromPreset(preset("cream"), AppearanceSettings{.fontFamily = QStringLiteral("Nunito")});
    const AppTextStyle body = AppTypography::bodyMedium();
    EXPECT_EQ(body.family, QStringLiteral("Nunito"));
    EXPECT_EQ(body.size, 14);
    EXPECT_EQ(body.weight, 400);
    EXPECT_EQ(body.height, 1.5);
    EXPECT_EQ(*body.fallback, fontFallbackFamilies());
    EXPECT_EQ(fontFallbackFamilies().size(), 12);

    // Building another theme, here with the default font, switches the static styles back from
    // Nunito.
    AppTheme::light();
    EXPECT_EQ(AppTypography::bodyMedium().family, QStringLiteral("Segoe UI"));
    // The font chosen in the settings and the family in the theme can differ: "Roboto" is applied
    // as "VeskaRoboto".
    EXPECT_EQ(AppTheme::fromPreset(preset("mint"), AppearanceSettings{.fontFamily = QStringLiteral("Roboto")}).fontFamily,
              QStringLiteral("VeskaRoboto"));
}

TEST(AppThemeTest, TypeScaleHasTheTableValues)
{
    // The callback is where a font is normally applied to each style. Returning the style
    // unchanged exposes the bare scale, which is why no family is set below.
    const AppTextTheme t = AppTypography::createTextTheme([](const std::optional<AppTextStyle>& s) { return *s; });
    const struct {
        AppTextStyle style;
        int weight;
        double size, height, spacing;
    } rows[] = {{t.headlineLarge, 700, 28, 1.25, -0.1}, {t.headlineSmall, 600, 20, 1.35, 0},
                {t.titleLarge, 600, 18, 1.4, 0.05},     {t.bodySmall, 400, 12, 1.45, 0.05},
                {t.labelSmall, 500, 10, 1.4, 0.05}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.style.weight, r.weight);
        EXPECT_EQ(r.style.size, r.size);
        EXPECT_EQ(r.style.height, r.height);
        EXPECT_EQ(r.style.letterSpacing, r.spacing);
        EXPECT_FALSE(r.style.family);
    }
    const AppThemeData theme = AppTheme::dark();
    EXPECT_EQ(AppTypography::caption(theme), theme.textTheme.labelSmall);
}

// A light preset paints the bar in its primary colour with white text and icons. A dark preset
// uses its background and main text colour, so matrix gets its green text rather than white.
TEST(AppThemeTest, AppBarIsAccentColouredWhenLightAndBackgroundColouredWhenDark)
{
    const AppearanceSettings settings;
    const AppComponentThemes light = AppTheme::fromPreset(preset("lavender"), settings).components;
    EXPECT_EQ(light.appBar.background, preset("lavender").primary);
    EXPECT_EQ(light.appBar.foreground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.appBar.iconColor.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.appBar.titleStyle.weight, 700);
    EXPECT_EQ(light.appBar.titleStyle.size, 18);
    EXPECT_EQ(light.appBar.titleStyle.color->rgba(), 0xFFFFFFFFu);
    // The snack bar is dark under both brightnesses, but in a different shade for each.
    EXPECT_EQ(light.snackBar.background.rgba(), 0xFF0F172Au);

    const AppComponentThemes dark = AppTheme::fromPreset(preset("matrix"), settings).components;
    EXPECT_EQ(dark.appBar.background, preset("matrix").background);
    EXPECT_EQ(dark.appBar.foreground, preset("matrix").textPrimary);
    EXPECT_EQ(dark.snackBar.background.rgba(), 0xFF1E293Bu);
}

TEST(AppThemeTest, ComponentsTakeTheirColoursFromTheThemeRoles)
{
    // A reference into the catalogue, so the expected values below are the preset's own colours
    // and follow it if it is edited.
    const VeskaThemePreset& p = preset("sunset");
    const AppComponentThemes k = AppTheme::fromPreset(p, AppearanceSettings{}).components;
    // Each row pairs a component colour with the preset role it must come from; the name
    // identifies the row in a failure.
    const struct {
        const char* name;
        QColor actual, expected;
    } colours[] = {
        {"navigation selected", k.bottomNavigation.selectedItem, p.primary},
        {"navigation unselected", k.bottomNavigation.unselectedItem, p.textSecondary},
        {"card", k.card.background, p.surface},
        {"input outline", k.inputDecoration.outline, p.border},
        {"input focused", k.inputDecoration.focusedOutline, p.primary},
        {"filled button", k.filledButton.background, p.primary},
        {"outlined button outline", k.outlinedButton.outline, p.primary},
        {"icon", k.icon, p.textPrimary},
        {"divider", k.divider, p.border},
        {"dialog", k.dialog.background, p.surface},
        {"chip selected", k.chip.selected, withOpacity(p.primary, 0.2)},
        {"switch thumb off", k.switchThumb.off, p.textSecondary},
        {"switch track on", k.switchTrack.on, withOpacity(p.primary, 0.5)},
        {"check box off", k.checkboxFill.off, QColor(Qt::transparent)},
        {"slider inactive", k.slider.inactiveTrack, p.border},
        {"progress track", k.progressLinearTrack, p.border},
        {"tab unselected", k.tabBar.unselectedLabel, p.textSecondary},
    };
    // Compared as 8-bit ARGB, because comparing QColor objects also looks at the colour spec and
    // the 16-bit components, which can differ after an opacity change.
    for (const auto& c : colours)
        EXPECT_EQ(c.actual.rgba(), c.expected.rgba()) << c.name;
    EXPECT_EQ(k.filledButton.radius, kPillRadius);
    EXPECT_EQ(k.filledButton.textStyle.size, 14);
    EXPECT_EQ(k.outlinedButton.textStyle.weight, 500);
    EXPECT_EQ(k.floatingActionButton.elevation, 4);
    EXPECT_EQ(k.bottomSheet.radius, 20);
    EXPECT_TRUE(k.bottomSheet.topCornersOnly);
    EXPECT_EQ(k.snackBar.contentStyle.size, 13);
    EXPECT_EQ(k.chip.labelStyle.color, p.textPrimary);
}

// For cream the surface is plain white although the preset has 0xFFFEF3C7, and the app bar is the
// default blue rather than cream's 0xFFD97706. Primary and hover colours do come from the preset.
TEST(AppColorsTest, NeutralsFollowTheBrightnessNotThePreset)
{
    const AppThemeData cream = AppTheme::fromPreset(preset("cream"), AppearanceSettings{});
    EXPECT_EQ(AppColors::surface(cream).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(AppColors::primaryOf(cream).rgba(), 0xFFD97706u);
    // The light variant is the primary with reduced alpha: 0x1F is 31 of 255, about 12%, in a
    // light theme, against 61, about 24%, in the dark one below.
    EXPECT_EQ(AppColors::primaryLightOf(cream).rgba(), 0x1FD97706u);
    EXPECT_EQ(AppColors::primaryHoverOf(cream), preset("cream").secondary);
    EXPECT_EQ(AppColors::appBar(cream).rgba(), 0xFF006AFDu);
    const AppThemeData ocean = AppTheme::fromPreset(preset("ocean"), AppearanceSettings{});
    EXPECT_EQ(AppColors::background(ocean).rgba(), 0xFF112117u);
    EXPECT_EQ(AppColors::primaryLightOf(ocean).alpha(), 61);
}

// At 1 the result equals the target theme. At 0 the colours are still those of the start, but
// values that cannot be blended, such as the font and the brightness, are already the target's, so
// the result at 0 is not equal to the starting theme.
TEST(AppThemeTest, LerpMovesColoursAndTakesTheOtherThemesRest)
{
    const AppThemeData a = AppTheme::light();
    const AppThemeData b = AppTheme::fromPreset(preset("forest"), AppearanceSettings{.fontFamily = "Inter"});
    EXPECT_EQ(a.lerp(b, 1), b);
    const AppThemeData start = a.lerp(b, 0);
    EXPECT_EQ(start.scaffoldBackground, a.scaffoldBackground);
    EXPECT_EQ(start.extension, a.extension);
    EXPECT_EQ(start.components.appBar.background, a.components.appBar.background);
    EXPECT_EQ(start.components.tabBar.unselectedLabel, a.components.tabBar.unselectedLabel);
    EXPECT_EQ(a.lerp(b, 1).components, b.components);
    EXPECT_EQ(start.fontFamily, QStringLiteral("Inter"));
    // forest is dark, so the result counts as dark while it still shows the light theme's colours.
    EXPECT_TRUE(start.isDark());
}

} // namespace
} // namespace tessaly::core
