/*
 * Runs the appearance setters one by one against temporary preferences and compares three things:
 * the value shown, the keys on disk and what a new notifier reads back. A table supplies the
 * setter, the keys it may leave behind and the change it makes to the default record. The setters
 * return tasks, and the shown value is checked before the task is awaited, since the change must
 * not wait for the disk. Two further tests cover a sequence of setters and a store that cannot be
 * written.
 */
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/appearance_wallpaper_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::TemporaryPreferences;

// Where earlier versions kept the picture itself.
const QString kInlineImageKey = QStringLiteral("app_custom_wallpaper_base64");
// Names the picture's file. It is present in the preferences just while a custom picture is set.
const QString kImageFileKey = QStringLiteral("app_custom_wallpaper_file");
const QString kWallpaperKey = QStringLiteral("app_chat_wallpaper");

// One row of the table. The name doubles as the test name, and run has to start the setter and
// hand back its task without awaiting it.
struct OperationCase {
    const char* name;
    // A custom image stored before the notifier starts.
    bool seededImage;
    std::function<QCoro::Task<void>(AppearanceSettingsNotifier&)> run;
    // The keys the file holds afterwards; a seeded image key is gone when not listed.
    QStringList keys;
    // Applies to the expected record what the setter should change; fields it leaves alone are
    // thereby expected to stay as they were.
    std::function<void(AppearanceSettings&)> expected;
};

// Found by GoogleTest through the argument's type, so a failure prints the case name and not the
// raw bytes of the struct.
void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name;
}

class AppearanceOperationTest : public ::testing::TestWithParam<OperationCase> {};

// The key list is compared as a whole, so a setter that also writes the other settings fails, as
// does one that leaves a picture key behind.
TEST_P(AppearanceOperationTest, ShowsAtOnceAndStoresOnlyItsKeysForTheNextStart)
{
    const OperationCase& c = GetParam();
    TemporaryPreferences prefs;
    if (c.seededImage) {
        prefs.store().setString(kInlineImageKey, QStringLiteral("aGVsbG8="));
        // Puts the seed on disk before the notifier starts and before the file is read again
        // below.
        prefs.store().sync();
    }
    // Built in the order things happen: defaults, then the seeded picture, then the change made by
    // the case.
    AppearanceSettings expected;
    if (c.seededImage)
        expected.customWallpaperBase64 = QStringLiteral("aGVsbG8=");
    c.expected(expected);
    {
        AppearanceSettingsNotifier notifier;
        // A QCoro task runs at once up to its first suspension, so the value has already changed
        // when this returns.
        QCoro::Task<void> task = c.run(notifier);
        // Shown before the writes are awaited.
        EXPECT_EQ(notifier.value(), expected);
        testing::awaitTask(std::move(task));
    }
    // A second store on the same path reads what is on disk and not what the first one holds in
    // memory.
    const platform::PreferencesStore reread(prefs.path());
    QStringList stored = reread.keys();
    stored.sort();
    QStringList keys = c.keys;
    keys.sort();
    EXPECT_EQ(stored, keys);
    // The picture's file is there exactly while a picture is set.
    EXPECT_EQ(QFile::exists(wallpaper_storage::filePath(reread)), expected.hasCustomWallpaper());
    // A restart reads the same record back.
    EXPECT_EQ(AppearanceSettingsNotifier().value(), expected);
}

// GoogleTest needs the names to be unique and made of letters, digits or underscores. The two
// toggle cases rely on the defaults: compact mode starts off and quick reactions start on, so one
// call turns them to true and false.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, AppearanceOperationTest,
    ::testing::Values(
        OperationCase{"setFontFamily", false, [](auto& n) { return n.setFontFamily(QStringLiteral("Nunito")); },
                      {QStringLiteral("app_font_family")},
                      [](AppearanceSettings& s) { s.fontFamily = QStringLiteral("Nunito"); }},
        OperationCase{"setFontSizeScale", false, [](auto& n) { return n.setFontSizeScale(1.1); },
                      {QStringLiteral("app_font_size_scale")}, [](AppearanceSettings& s) { s.fontSizeScale = 1.1; }},
        OperationCase{"setBubbleRadius", false, [](auto& n) { return n.setBubbleRadius(22); },
                      {QStringLiteral("app_bubble_radius")}, [](AppearanceSettings& s) { s.bubbleRadius = 22; }},
        OperationCase{"setChatWallpaper", true, [](auto& n) { return n.setChatWallpaper(QStringLiteral("sky")); },
                      {kWallpaperKey},
                      [](AppearanceSettings& s) {
                          s.chatWallpaperId = QStringLiteral("sky");
                          // Choosing a preset drops the custom picture, so the seeded one must
                          // leave neither a key nor a file.
                          s.customWallpaperBase64.reset();
                      }},
        OperationCase{"setCustomWallpaperBase64", false,
                      [](auto& n) { return n.setCustomWallpaperBase64(QStringLiteral("d29ybGQ=")); },
                      {kImageFileKey, kWallpaperKey},
                      [](AppearanceSettings& s) {
                          s.customWallpaperBase64 = QStringLiteral("d29ybGQ=");
                          // Setting a picture also selects the "custom" wallpaper, which is why
                          // this case leaves two keys and not one.
                          s.chatWallpaperId = QStringLiteral("custom");
                      }},
        OperationCase{"setCustomWallpaperOpacity", false, [](auto& n) { return n.setCustomWallpaperOpacity(0.35); },
                      {QStringLiteral("app_custom_wallpaper_opacity")},
                      [](AppearanceSettings& s) { s.customWallpaperOpacity = 0.35; }},
        OperationCase{"setCustomWallpaperBlur", false, [](auto& n) { return n.setCustomWallpaperBlur(7.5); },
                      {QStringLiteral("app_custom_wallpaper_blur")},
                      [](AppearanceSettings& s) { s.customWallpaperBlur = 7.5; }},
        OperationCase{"clearCustomWallpaper", true, [](auto& n) { return n.clearCustomWallpaper(); }, {kWallpaperKey},
                      [](AppearanceSettings& s) {
                          s.customWallpaperBase64.reset();
                          // The id is stored as "default" and not removed, so the wallpaper key
                          // remains.
                          s.chatWallpaperId = QStringLiteral("default");
                      }},
        OperationCase{"setAccentColor", false, [](auto& n) { return n.setAccentColor(9); },
                      {QStringLiteral("app_accent_color_index")}, [](AppearanceSettings& s) { s.accentColorIndex = 9; }},
        OperationCase{"toggleCompactMode", false, [](auto& n) { return n.toggleCompactMode(); },
                      {QStringLiteral("app_compact_mode")}, [](AppearanceSettings& s) { s.isCompactMode = true; }},
        OperationCase{"toggleQuickReactions", false, [](auto& n) { return n.toggleQuickReactions(); },
                      {QStringLiteral("app_quick_reactions")},
                      [](AppearanceSettings& s) { s.showQuickReactions = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppearanceOperationSequenceTest, AnImageKeepsOpacityAndBlurAndItsRemovalFallsBackToTheDefaultPreset)
{
    TemporaryPreferences prefs;
    AppearanceSettingsNotifier notifier;
    // A preset other than the default, so that the end of the sequence can show it is not brought
    // back: removing the picture leads to "default" and not to "mint".
    testing::awaitTask(notifier.setChatWallpaper(QStringLiteral("mint")));
    testing::awaitTask(notifier.setCustomWallpaperOpacity(0.4));
    testing::awaitTask(notifier.setCustomWallpaperBlur(3));
    testing::awaitTask(notifier.setCustomWallpaperBase64(QStringLiteral("aGVsbG8=")));
    EXPECT_TRUE(notifier.value().hasCustomWallpaper());
    EXPECT_EQ(notifier.value().customWallpaperOpacity, 0.4);
    testing::awaitTask(notifier.clearCustomWallpaper());

    const AppearanceSettings reloaded = AppearanceSettingsNotifier().value();
    EXPECT_EQ(reloaded.chatWallpaperId, QStringLiteral("default"));
    EXPECT_FALSE(reloaded.customWallpaperBase64);
    // Opacity and blur have keys of their own and outlive the picture they were set for.
    EXPECT_EQ(reloaded.customWallpaperOpacity, 0.4);
    EXPECT_EQ(reloaded.customWallpaperBlur, 3.0);

    testing::awaitTask(notifier.toggleCompactMode());
    testing::awaitTask(notifier.toggleCompactMode());
    EXPECT_FALSE(notifier.value().isCompactMode);
    // The second toggle stores false. An absent key would give an empty optional, which does not
    // equal false, so this also proves the key is there.
    EXPECT_EQ(platform::PreferencesStore(prefs.path()).getBool(QStringLiteral("app_compact_mode")), false);
}

TEST(AppearanceOperationSequenceTest, AnUnwritableStoreFailsTheOperationButKeepsTheChangeShown)
{
    QTemporaryDir dir;
    // A folder where the file should be: the settings cannot be written there.
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(path));
    AppearanceSettingsNotifier notifier;
    // The failed write reaches the caller when the task is awaited. The value was changed before
    // that and is not rolled back.
    EXPECT_THROW(testing::awaitTask(notifier.setFontFamily(QStringLiteral("Inter"))), std::runtime_error);
    EXPECT_EQ(notifier.value().fontFamily, QStringLiteral("Inter"));
    // Takes the replacement store out again, so later tests do not run on this path.
    platform::PreferencesStore::setInstanceForTesting(nullptr);
}

} // namespace
} // namespace tessaly::core
