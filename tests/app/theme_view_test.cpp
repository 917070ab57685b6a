/*
 * Shows a root view on the real theme and appearance providers and checks the colours and fonts
 * that reach QML. Each test shows a root type through showRoot, changes settings through a
 * provider and awaits the change. It then reads either the ThemeObject or the colour of an item
 * found by its object name. An awaited change only means that the setting is made: item colours
 * are still moving, so they are checked with settlesAt.
 */
#include "tests/app/root_view_fixture.h"
#include "app/app_root.h"
#include "app/root_view_host.h"
#include "app/theme_object.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/theme_provider.h"
#include "platform/state/provider_container.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/qml_test_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlProperty>
#include <QtQml/qqml.h>
#include <algorithm>
#include <gtest/gtest.h>

using tessaly::app::AppRoot;
using tessaly::app::RootViewHost;
using tessaly::app::ThemeObject;
using tessaly::testing::awaitTask;
using tessaly::testing::runUntil;
namespace core = tessaly::core;

namespace {

// The result of the lookup is dereferenced directly, so the id must be that of an existing preset.
const core::VeskaThemePreset& preset(const char* id) { return *core::VeskaThemePreset::getById(QString::fromLatin1(id)); }

class ThemeViewTest : public tessaly::testing::RootViewFixture {
protected:
    // Returns the Theme singleton of the view's own engine, the instance that the QML bindings
    // read, and not a separate copy.
    ThemeObject& showRoot(const QString& type)
    {
        host_.show(type);
        const int themeType = qmlTypeId("Tessaly.App", 1, 0, "Theme");
        return *view_.engine().singletonInstance<ThemeObject*>(themeType);
    }

    QColor colorOf(const QString& objectName) const
    {
        // Gives the colour at this moment, which may be a step of a running animation.
        return QQmlProperty::read(view_.find(objectName), QStringLiteral("color")).value<QColor>();
    }

    // The drawn colour once the theme change has run its course.
    bool settlesAt(const QString& objectName, QRgb expected)
    {
        // Compares exactly, so the colours passed on the way do not satisfy it.
        return runUntil([&] { return colorOf(objectName).rgba() == expected; });
    }
};

} // namespace

TEST_F(ThemeViewTest, FirstRunShowsTheDarkCounterpartOfTheDefaultPreset)
{
    ThemeObject& theme = showRoot(QStringLiteral("VeskaApp"));
    // The provider keeps the light preset classic_blue while the view paints veska_blue: the
    // counterpart is chosen for display and not stored.
    EXPECT_EQ(providers_.read(core::themePresetProvider).value().id, QStringLiteral("classic_blue"));
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(colorOf(QStringLiteral("rootBackground")).rgba(), preset("veska_blue").background.rgba());
    // The default manual accent replaces the default dark preset's primary.
    EXPECT_EQ(theme.primary().rgba(), 0xFF0068FFu);
    // The accent replaces the primary colour only; the secondary text still comes from the preset.
    EXPECT_EQ(theme.textSecondary(), preset("veska_blue").textSecondary);
}

TEST_F(ThemeViewTest, ThemeChangesReachQmlBindingsOverTheChangeAnimation)
{
    showRoot(QStringLiteral("VeskaApp"));
    const QString background = QStringLiteral("rootBackground");
    auto& modes = providers_.read(core::themeModeProvider);
    auto& presets = providers_.read(core::themePresetProvider);

    awaitTask(modes.setThemeMode(core::ThemeMode::light));
    // The colours move over 200 ms rather than jump.
    EXPECT_NE(colorOf(background), preset("classic_blue").background);
    EXPECT_TRUE(settlesAt(background, preset("classic_blue").background.rgba()));

    // A dark preset with no light one remembered: light mode shows its counterpart.
    awaitTask(presets.setPreset(preset("forest")));
    // Here mint stands in for forest. Going back to dark below shows forest again, so the choice
    // itself was not overwritten.
    EXPECT_TRUE(settlesAt(background, preset("mint").background.rgba()));
    awaitTask(modes.setThemeMode(core::ThemeMode::dark));
    EXPECT_TRUE(settlesAt(background, preset("forest").background.rgba()));
    // A light preset chosen before wins over the counterpart (ocean's is sky).
    awaitTask(presets.setPreset(preset("cream")));
    // Choosing ocean after cream makes ocean the dark preset and leaves cream remembered as the
    // light one.
    awaitTask(presets.setPreset(preset("ocean")));
    awaitTask(modes.setThemeMode(core::ThemeMode::light));
    EXPECT_TRUE(settlesAt(background, preset("cream").background.rgba()));
}

TEST_F(ThemeViewTest, FontSizeScaleScalesTheTextAndTheThemeFonts)
{
    ThemeObject& theme = showRoot(QStringLiteral("VeskaApp"));
    EXPECT_EQ(theme.bodyMedium().pixelSize(), 14);
    auto& appearance = providers_.read(core::appearanceSettingsProvider);
    awaitTask(appearance.update({.fontFamily = QStringLiteral("Nunito"), .fontSizeScale = 1.3}));
    // The scale gives 14 * 1.3 = 18.2. The root keeps the fraction, while the font's pixel size
    // below is a whole number, 18.
    EXPECT_DOUBLE_EQ(root_.scaleFont(14), 14 * 1.3);
    EXPECT_DOUBLE_EQ(root_.textScaleFactor(), 1.3);
    EXPECT_EQ(theme.bodyMedium().pixelSize(), 18);
    EXPECT_EQ(theme.fontFamily(), QStringLiteral("Nunito"));
    const QFont body = theme.bodyMedium();
    EXPECT_EQ(body.families().size(), 14) << "the given family, the twelve fallbacks and the system's text font";
    // Without the listed text fonts installed, the text font is the system's,
    // never an emoji font whose wide spaces would spread the words.
    EXPECT_EQ(body.families().first(), QStringLiteral("Nunito"));
    EXPECT_EQ(body.families().last(), QStringLiteral("Segoe UI Symbol"));
    // QFontInfo tells which font was really matched, while families() only lists the requested
    // ones.
    EXPECT_FALSE(QFontInfo(body).family().contains(QStringLiteral("Emoji"))) << QFontInfo(body).family().toStdString();
}

TEST_F(ThemeViewTest, EmojiFamilyIsAnInstalledEmojiFamily)
{
    ThemeObject& theme = showRoot(QStringLiteral("VeskaApp"));
    // Read by property name, the way a QML binding gets it.
    const QString family = QQmlProperty::read(&theme, QStringLiteral("emojiFontFamily")).toString();
    EXPECT_TRUE(family.contains(QStringLiteral("Emoji"))) << family.toStdString();
    const QStringList installed = QFontDatabase::families();
    // The stricter checks need a colour emoji font on the machine; without one, only the name is
    // tested.
    if (std::any_of(installed.cbegin(), installed.cend(),
                    [](const QString& name) { return name.contains(QStringLiteral("Color Emoji")); })) {
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
        // Equal names mean that the font system did not substitute another family.
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    }
}

TEST_F(ThemeViewTest, WaitingAppUsesTheDefaultThemeOfTheSystemBrightness)
{
    // A dark preset is chosen first to show that the waiting app ignores it.
    awaitTask(providers_.read(core::themePresetProvider).setPreset(preset("matrix")));
    ThemeObject& theme = showRoot(QStringLiteral("MatrixSessionWaitingApp"));
    // The offscreen platform's palette is light.
    EXPECT_FALSE(theme.isDark());
    EXPECT_TRUE(settlesAt(QStringLiteral("matrixSessionWaitingApp"), 0xFFFFFFFF));
    EXPECT_EQ(colorOf(QStringLiteral("waitingTitle")).rgba(), 0xFF1E293Bu);

    // Once the waiting app goes, the presets apply again.
    showRoot(QStringLiteral("VeskaApp"));
    // The reference from the first showRoot is still good, since the singleton belongs to the
    // engine and not to the root shown. The flag has already switched, while the background still
    // needs time to settle.
    EXPECT_TRUE(theme.isDark());
    EXPECT_TRUE(settlesAt(QStringLiteral("rootBackground"), preset("matrix").background.rgba()));
}

// Run by hand: --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
TEST_F(ThemeViewTest, DISABLED_SavesScreenshotsOfTheLightAndDarkRoot)
{
    showRoot(QStringLiteral("VeskaApp"));
    auto& modes = providers_.read(core::themeModeProvider);
    const std::pair<core::ThemeMode, const char*> shots[] = {{core::ThemeMode::light, "/tmp/theme_light.png"},
                                                             {core::ThemeMode::dark, "/tmp/theme_dark.png"}};
    for (const auto& [mode, path] : shots) {
        awaitTask(modes.setThemeMode(mode));
        // Light mode shows the default preset itself, dark mode its counterpart.
        const QColor expected = mode == core::ThemeMode::light ? preset("classic_blue").background
                                                               : preset("veska_blue").background;
        // Waits for the animation to end, as the picture would otherwise show colours between two
        // themes. A failure stops the test before a wrong picture is saved.
        ASSERT_TRUE(settlesAt(QStringLiteral("rootBackground"), expected.rgba()));
        // save() returns false if the file cannot be written; EXPECT still lets the other picture
        // be taken.
        EXPECT_TRUE(view_.window().grabWindow().save(QString::fromLatin1(path)));
    }
}
