/*
 * Checks how the chosen theme preset, the last preset for each brightness and the theme mode are
 * loaded from the preferences and written back. The notifiers take in the stored values when they
 * are built, so a test writes to the store first and constructs afterwards. Building another
 * notifier on the same store plays the part of a restart. Values that can't be used leave the
 * default in place, and the captured console shows the message logged for them.
 */
#include "core/providers/theme_provider.h"
#include "core/utils/debug_console.h"
#include "tests/core/temporary_preferences.h"
#include "tests/core/theme/preset_by_id.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::preset;
using testing::TemporaryPreferences;

// Reduces a preset to its id for comparing. A missing preset stays nullopt, which differs from an
// id that is empty.
std::optional<QString> idOf(const std::optional<VeskaThemePreset>& p)
{
    return p ? std::optional{p->id} : std::nullopt;
}

class ThemeNotifiersTest : public ::testing::Test {
protected:
    // Call it before building the notifier under test, which would not pick up a later write.
    void store(const char* key, const QString& value) { prefs_.store().setString(QString::fromLatin1(key), value); }

    TemporaryPreferences prefs_;
    // Captures from the start of the fixture, so it also holds what notifiers log while they load.
    DebugConsoleCapture console_;
};

TEST_F(ThemeNotifiersTest, NothingStoredGivesClassicBlueInDarkModeWithAnEmptyMemory)
{
    platform::ProviderContainer providers;
    const auto& presets = providers.read(themePresetProvider);
    EXPECT_EQ(presets.value().id, QStringLiteral("classic_blue"));
    // The default preset in use does not count as a remembered one, so both entries stay empty.
    EXPECT_EQ(presets.lastPresetFor(Brightness::dark), std::nullopt);
    EXPECT_EQ(presets.lastPresetFor(Brightness::light), std::nullopt);
    EXPECT_EQ(providers.read(themeModeProvider).value(), ThemeMode::dark);
    EXPECT_TRUE(console_.contains(QStringLiteral("ℹ️ [Theme] Chưa có kho giao diện đã lưu.")));
    EXPECT_TRUE(console_.contains(QStringLiteral("ℹ️ [Theme] Chưa có theme đã lưu, dùng mặc định tối.")));
    // The same holder for the life of the container.
    EXPECT_EQ(&providers.read(themePresetProvider), &presets);
}

TEST_F(ThemeNotifiersTest, LoadsTheStoredPresetAndMemory)
{
    struct Case {
        const char* name;
        std::optional<QString> presetId, lastDark, lastLight;
        QString expected;
        std::optional<QString> expectedDark, expectedLight;
    };
    // In the first case the stored forest also fills the missing dark entry. In the second, sky
    // sits under the dark key but is a light preset, so it is filed by its own brightness and dark
    // stays empty. In the third the unknown id falls back to the default without touching ocean or
    // cream.
    const Case cases[] = {
        {"preset and light memory", "forest", std::nullopt, "mint", "forest", "forest", "mint"},
        {"light id under the dark key", std::nullopt, "sky", std::nullopt, "classic_blue", std::nullopt, "sky"},
        {"unknown preset keeps the default", "nope", "ocean", "cream", "classic_blue", "ocean", "cream"},
        {"empty preset keeps the default", "", std::nullopt, std::nullopt, "classic_blue", std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The notifier below reads this store. A new one for each case keeps the keys of the
        // previous case from being found.
        TemporaryPreferences prefs;
        // A key is written only when the case has a value for it, because a missing key and an
        // empty string are separate cases.
        if (c.presetId)
            prefs.store().setString(QStringLiteral("theme_preset_id"), *c.presetId);
        if (c.lastDark)
            prefs.store().setString(QStringLiteral("theme_preset_last_dark"), *c.lastDark);
        if (c.lastLight)
            prefs.store().setString(QStringLiteral("theme_preset_last_light"), *c.lastLight);
        ThemePresetNotifier notifier;
        EXPECT_EQ(notifier.value().id, c.expected);
        EXPECT_EQ(idOf(notifier.lastPresetFor(Brightness::dark)), c.expectedDark);
        EXPECT_EQ(idOf(notifier.lastPresetFor(Brightness::light)), c.expectedLight);
    }
    EXPECT_TRUE(console_.contains(QStringLiteral("⚠️ [Theme] Không tìm thấy giao diện đã lưu: nope")));
}

TEST_F(ThemeNotifiersTest, SetPresetShowsAtOnceAndWritesItsOwnBrightnessKey)
{
    // A dark entry stored beforehand shows that choosing a light preset leaves the other
    // brightness alone.
    store("theme_preset_last_dark", QStringLiteral("ocean"));
    ThemePresetNotifier notifier;
    // Stays empty unless the signal is emitted, so the comparison after the await also proves that
    // a change was announced.
    QString seenByListener;
    QObject::connect(&notifier, &platform::Observable::changed, [&] {
        seenByListener = notifier.value().id;
        // The memory is already updated when listeners rebuild.
        EXPECT_EQ(idOf(notifier.lastPresetFor(Brightness::light)), QStringLiteral("lavender"));
    });
    testing::awaitTask(notifier.setPreset(preset("lavender")));
    EXPECT_EQ(seenByListener, QStringLiteral("lavender"));

    // A second store opened on the same path shows what was written to disk and not just what the
    // first one holds in memory.
    platform::PreferencesStore reread(prefs_.path());
    EXPECT_EQ(reread.getString(QStringLiteral("theme_preset_id")), QStringLiteral("lavender"));
    EXPECT_EQ(reread.getString(QStringLiteral("theme_preset_last_light")), QStringLiteral("lavender"));
    EXPECT_EQ(reread.getString(QStringLiteral("theme_preset_last_dark")), QStringLiteral("ocean"));

    ThemePresetNotifier restarted;
    EXPECT_EQ(restarted.value().id, QStringLiteral("lavender"));
    EXPECT_EQ(idOf(restarted.lastPresetFor(Brightness::dark)), QStringLiteral("ocean"));
}

TEST_F(ThemeNotifiersTest, ThemeModeLoadsOnlyValidStoredValues)
{
    // 0, 1 and 2 are the valid indexes. 3 and -1 lie just outside either end and give dark, the
    // mode used when nothing is stored.
    const std::pair<qint64, ThemeMode> cases[] = {
        {0, ThemeMode::system}, {1, ThemeMode::light}, {2, ThemeMode::dark}, {3, ThemeMode::dark}, {-1, ThemeMode::dark}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        TemporaryPreferences prefs;
        prefs.store().setInt(QStringLiteral("theme_mode"), stored);
        EXPECT_EQ(ThemeModeNotifier().value(), expected);
    }
    // The value alone can't tell a rejected 3 from an accepted 2, as both give dark; the message
    // makes the difference.
    EXPECT_TRUE(console_.contains(QStringLiteral("⚠️ [Theme] Chỉ số theme không hợp lệ: 3")));
    EXPECT_TRUE(console_.contains(QStringLiteral("⚠️ [Theme] Chỉ số theme không hợp lệ: -1")));
}

TEST_F(ThemeNotifiersTest, SetThemeModeStoresZeroOneOrTwo)
{
    ThemeModeNotifier notifier;
    int changes = 0;
    QObject::connect(&notifier, &platform::Observable::changed, [&] { ++changes; });
    // The notifier starts in dark, so system, light and dark in this order each differ from the
    // mode before. The count of three changes relies on that.
    const std::pair<ThemeMode, qint64> cases[] = {{ThemeMode::system, 0}, {ThemeMode::light, 1}, {ThemeMode::dark, 2}};
    for (const auto& [mode, stored] : cases) {
        testing::awaitTask(notifier.setThemeMode(mode));
        EXPECT_EQ(notifier.value(), mode);
        EXPECT_EQ(platform::PreferencesStore(prefs_.path()).getInt(QStringLiteral("theme_mode")), stored);
        EXPECT_EQ(ThemeModeNotifier().value(), mode);
    }
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace tessaly::core
