#include "core/theme/accent_color_matcher.h"
#include "tests/features/settings/appearance_scene.h"

namespace tessaly::testing {
namespace {

class ThemeStoreTest : public AppearanceScene {
protected:
    void showStore() { showPage(QStringLiteral("ThemeStoreScreen")); }
    QColor colourOf(const QString& name) { return item(name)->property("color").value<QColor>(); }
    QObject* dialog() { return popup(QStringLiteral("themeAppliedDialog")); }
};

TEST_F(ThemeStoreTest, ShowsTheDarkPresetsFirstInTheCurrentPresetsColours)
{
    const core::VeskaThemePreset dark = core::VeskaThemePreset::darkPresets().at(1);
    awaitTask(presets().setPreset(dark));
    showStore();
    EXPECT_EQ(text(QStringLiteral("themeStoreTitle")), QStringLiteral("Kho giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplyLabel")), QStringLiteral("Áp dụng giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeStoreHeadline")), QStringLiteral("Chọn phong cách của bạn"));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplied")), QStringLiteral("Đã áp dụng giao diện: ") + dark.nameVi);
    // A dark preset: the bar in its background with its text colour.
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreBar")), dark.background);
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreTitle")), dark.textPrimary);

    QQuickItem* darkRow = find(QStringLiteral("presetRow"), item(QStringLiteral("darkSection")));
    QQuickItem* lightRow = find(QStringLiteral("presetRow"), item(QStringLiteral("lightSection")));
    ASSERT_TRUE(darkRow && lightRow);
    EXPECT_EQ(darkRow->property("count").toInt(), core::VeskaThemePreset::darkPresets().size());
    EXPECT_EQ(lightRow->property("count").toInt(), core::VeskaThemePreset::lightPresets().size());
    EXPECT_LT(darkRow->mapToScene(QPointF()).y(), lightRow->mapToScene(QPointF()).y());
}

TEST_F(ThemeStoreTest, TappingALightCardAppliesItsModeAndAccentAndRepaintsTheStore)
{
    showStore();
    const core::VeskaThemePreset light = core::VeskaThemePreset::lightPresets().at(2);
    click(item(QStringLiteral("themeCard_") + light.id));
    EXPECT_EQ(presets().value().id, light.id);
    EXPECT_EQ(mode().value(), core::ThemeMode::light);
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(light.primary));
    // A light preset: the bar in its primary colour with white text.
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreBar")), light.primary);
    EXPECT_EQ(colourOf(QStringLiteral("themeStoreTitle")), QColor(Qt::white));
    EXPECT_EQ(text(QStringLiteral("themeStoreApplied")), QStringLiteral("Đã áp dụng giao diện: ") + light.nameVi);
    EXPECT_FALSE(dialog()->property("visible").toBool());
    // The choice is stored for the next start.
    const platform::PreferencesStore reread(prefs_.path());
    EXPECT_EQ(reread.getString(QStringLiteral("theme_preset_id")), light.id);
    EXPECT_EQ(reread.getInt(QStringLiteral("theme_mode")), 1);
}

TEST_F(ThemeStoreTest, ApplyUnderTheSystemModeTakesThePresetsBrightnessAndShowsTheDialog)
{
    const core::VeskaThemePreset dark = core::VeskaThemePreset::darkPresets().at(3);
    awaitTask(presets().setPreset(dark));
    awaitTask(mode().setThemeMode(core::ThemeMode::system));
    showStore();
    click(item(QStringLiteral("themeStoreApply")));
    EXPECT_EQ(mode().value(), core::ThemeMode::dark);
    EXPECT_EQ(presets().value().id, dark.id);
    EXPECT_EQ(record().accentColorIndex, core::AccentColorMatcher::closestIndex(dark.primary));
    ASSERT_TRUE(until([&] { return dialog()->property("opened").toBool(); }));
    QQuickItem* content = contentOf(dialog());
    EXPECT_EQ(text(QStringLiteral("themeAppliedLine"), content), QStringLiteral("Đã áp dụng giao diện"));
    EXPECT_EQ(text(QStringLiteral("themeAppliedName"), content), dark.nameVi);
    click(item(QStringLiteral("themeAppliedDone"), content));
    EXPECT_TRUE(until([&] { return !dialog()->property("visible").toBool(); }));
}

} // namespace
} // namespace tessaly::testing
