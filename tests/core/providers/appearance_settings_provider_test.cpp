#include "core/providers/appearance_settings_provider.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::TemporaryPreferences;

TEST(AppearanceSettingsProviderTest, NothingStoredGivesTheDefaultRecord)
{
    TemporaryPreferences prefs;
    platform::ProviderContainer providers;
    const AppearanceSettings& s = providers.read(appearanceSettingsProvider).value();
    EXPECT_EQ(s, AppearanceSettings{});
    EXPECT_EQ(s.fontFamily, QStringLiteral("system"));
    EXPECT_EQ(s.fontSizeScale, 1.0);
    EXPECT_EQ(s.bubbleRadius, 16.0);
    EXPECT_EQ(s.customWallpaperOpacity, 0.85);
    EXPECT_FALSE(s.customWallpaperBase64);
    EXPECT_TRUE(s.showQuickReactions);
}

TEST(AppearanceSettingsProviderTest, EveryFieldRoundTripsThroughItsKey)
{
    TemporaryPreferences prefs;
    const AppearanceSettings chosen{.fontFamily = QStringLiteral("Be Vietnam Pro"),
                                    .fontSizeScale = 1.3,
                                    .bubbleRadius = 8.5,
                                    .chatWallpaperId = QStringLiteral("custom"),
                                    .customWallpaperBase64 = QStringLiteral("aGVsbG8="),
                                    .customWallpaperOpacity = 0.4,
                                    .customWallpaperBlur = 2.25,
                                    .accentColorIndex = 4,
                                    .isCompactMode = true,
                                    .showQuickReactions = false};
    {
        AppearanceSettingsNotifier notifier;
        testing::awaitTask(notifier.update(chosen));
        EXPECT_EQ(notifier.value(), chosen);
    }
    const platform::PreferencesStore reread(prefs.path());
    EXPECT_EQ(reread.getString(QStringLiteral("app_font_family")), QStringLiteral("Be Vietnam Pro"));
    EXPECT_EQ(reread.getInt(QStringLiteral("app_accent_color_index")), 4);
    EXPECT_EQ(reread.getBool(QStringLiteral("app_compact_mode")), true);
    EXPECT_EQ(reread.getBool(QStringLiteral("app_quick_reactions")), false);
    EXPECT_EQ(reread.getString(QStringLiteral("app_custom_wallpaper_base64")), QStringLiteral("aGVsbG8="));
    EXPECT_EQ(AppearanceSettingsNotifier().value(), chosen);

    // Dropping the custom image removes its key.
    AppearanceSettingsNotifier notifier;
    AppearanceSettings cleared = chosen;
    cleared.customWallpaperBase64.reset();
    testing::awaitTask(notifier.update(cleared));
    EXPECT_FALSE(platform::PreferencesStore(prefs.path()).contains(QStringLiteral("app_custom_wallpaper_base64")));
    EXPECT_EQ(AppearanceSettingsNotifier().value(), cleared);
}

TEST(AppearanceSettingsProviderTest, AMalformedRealCountsAsAbsent)
{
    TemporaryPreferences prefs;
    prefs.store().setString(QStringLiteral("app_font_size_scale"), QStringLiteral("big"));
    prefs.store().setString(QStringLiteral("app_bubble_radius"), QStringLiteral("20"));
    const AppearanceSettings s = AppearanceSettingsNotifier().value();
    EXPECT_EQ(s.fontSizeScale, 1.0);
    EXPECT_EQ(s.bubbleRadius, 20.0);
}

} // namespace
} // namespace tessaly::core
