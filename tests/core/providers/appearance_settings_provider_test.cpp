/*
 * Checks how the appearance record is read from and written to disk, above all the custom picture.
 * The preferences hold the small values and the name of the picture's file, while the picture
 * itself lies beside them as decoded bytes. Constructing a notifier reads the stored record and
 * moves a picture still kept inside the preferences to its file. For that reason the tests build a
 * new notifier to stand for a restart, and open a second PreferencesStore on the same path to see
 * what reached the disk. The remaining tests damage or block files, or hold writes back.
 */
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/appearance_wallpaper_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/png_bytes.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessaly::core {
namespace {

using testing::TemporaryPreferences;

// Holds the picture as base64 text inside the preferences. It is still read, but new pictures are
// not stored under it.
const QString kInlineKey = QStringLiteral("app_custom_wallpaper_base64");
const QString kFileKey = QStringLiteral("app_custom_wallpaper_file");

// Gives an empty array for a file that is missing, empty or cannot be opened, so it suits checks
// for expected content and not checks for absence.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AppearanceSettingsProviderTest, NothingStoredGivesTheDefaultRecord)
{
    TemporaryPreferences prefs;
    platform::ProviderContainer providers;
    // A reference into the notifier that the container owns, so the container has to outlive it.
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
    // Values such as a radius of 8.5 instead of 16 and quick reactions off instead of on differ
    // from the defaults, so a field lost on the way to disk would come back visibly wrong.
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
    // The picture lives in its own file, which the preferences name.
    EXPECT_FALSE(reread.contains(kInlineKey));
    EXPECT_TRUE(reread.contains(kFileKey));
    // The file holds the decoded picture: the eight base64 characters given above become these
    // five bytes.
    EXPECT_EQ(fileBytes(wallpaper_storage::filePath(reread)), QByteArray("hello"));
    EXPECT_EQ(AppearanceSettingsNotifier().value(), chosen);

    // Dropping the custom image removes its key and its file.
    AppearanceSettingsNotifier notifier;
    AppearanceSettings cleared = chosen;
    cleared.customWallpaperBase64.reset();
    testing::awaitTask(notifier.update(cleared));
    EXPECT_FALSE(platform::PreferencesStore(prefs.path()).contains(kFileKey));
    // Checked apart from the key, since removing the name alone would leave the picture behind on
    // disk.
    EXPECT_FALSE(QFile::exists(wallpaper_storage::filePath(reread)));
    EXPECT_EQ(AppearanceSettingsNotifier().value(), cleared);
}

TEST(AppearanceSettingsProviderTest, APictureKeptInsideThePreferencesMovesToItsOwnFileOnFirstRead)
{
    TemporaryPreferences prefs;
    // A real PNG rather than a few letters, so the move is tried on binary data with bytes that
    // are not text.
    const QString picture = QString::fromLatin1(testing::pngBytes(QSize(30, 20), Qt::magenta).toBase64());
    prefs.store().setString(kInlineKey, picture);
    prefs.store().setString(QStringLiteral("app_chat_wallpaper"), QStringLiteral("custom"));
    ASSERT_TRUE(prefs.store().sync());

    // Constructing the notifier is enough to move the picture; no setter is called. The value it
    // shows must be the same base64 text as before.
    EXPECT_EQ(AppearanceSettingsNotifier().value().customWallpaperBase64, picture);
    const platform::PreferencesStore reread(prefs.path());
    EXPECT_FALSE(reread.contains(kInlineKey));
    EXPECT_TRUE(reread.contains(kFileKey));
    EXPECT_EQ(fileBytes(wallpaper_storage::filePath(reread)), QByteArray::fromBase64(picture.toLatin1()));
    // Read from its file from now on.
    const AppearanceSettings again = AppearanceSettingsNotifier().value();
    EXPECT_EQ(again.customWallpaperBase64, picture);
    EXPECT_EQ(again.chatWallpaperId, QStringLiteral("custom"));
}

TEST(AppearanceSettingsProviderTest, APictureFileThatCannotBeWrittenLosesNothing)
{
    TemporaryPreferences prefs;
    prefs.store().setString(kInlineKey, QStringLiteral("aGVsbG8="));
    ASSERT_TRUE(prefs.store().sync());
    // A folder where the picture's file should be.
    ASSERT_TRUE(QDir().mkpath(wallpaper_storage::filePath(prefs.store())));

    // The move is tried here and fails because a folder holds the place. The inline text must then
    // stay, since it is the one copy of the picture.
    AppearanceSettingsNotifier notifier;
    EXPECT_EQ(notifier.value().customWallpaperBase64, QStringLiteral("aGVsbG8="));
    EXPECT_EQ(platform::PreferencesStore(prefs.path()).getString(kInlineKey), QStringLiteral("aGVsbG8="));

    // A new picture fails and the stored one stays as it was.
    EXPECT_THROW(testing::awaitTask(notifier.setCustomWallpaperBase64(QStringLiteral("d29ybGQ="))), std::runtime_error);
    // The new picture is shown although it was not saved, while the stored one is still the old
    // one; the two differ until a write succeeds.
    EXPECT_EQ(notifier.value().customWallpaperBase64, QStringLiteral("d29ybGQ="));
    const platform::PreferencesStore reread(prefs.path());
    EXPECT_EQ(reread.getString(kInlineKey), QStringLiteral("aGVsbG8="));
    // A name stored without its file would send the next start to a picture that does not exist.
    EXPECT_FALSE(reread.contains(kFileKey));
}

TEST(AppearanceSettingsProviderTest, APictureFileGoneOrUnreadableFallsBackToThePresetAndCanBeReplaced)
{
    // Ways to lose the picture's file behind the notifier's back. Each returns whether it worked,
    // so a damage that did not take stops the test instead of letting it pass for nothing.
    const std::vector<std::pair<const char*, std::function<bool(const QString&)>>> damages{
        {"removed", [](const QString& path) { return QFile::remove(path); }},
        {"emptied", [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate); }},
        {"a folder in its place", [](const QString& path) { return QFile::remove(path) && QDir().mkpath(path); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        TemporaryPreferences prefs;
        {
            AppearanceSettingsNotifier notifier;
            // Stored along with the picture to show later that the loss of the file costs the
            // picture and nothing else.
            testing::awaitTask(notifier.setCustomWallpaperOpacity(0.3));
            testing::awaitTask(notifier.setCustomWallpaperBase64(QStringLiteral("aGVsbG8=")));
        }
        ASSERT_TRUE(damage(wallpaper_storage::filePath(prefs.store())));

        AppearanceSettingsNotifier notifier;
        EXPECT_FALSE(notifier.value().hasCustomWallpaper());
        // Setting the picture selected "custom", but without a usable file there is nothing to
        // show for it, so the default preset stands in.
        EXPECT_EQ(notifier.value().currentWallpaper().id, QStringLiteral("default"));
        EXPECT_EQ(notifier.value().customWallpaperOpacity, 0.3);
        // Choosing a preset clears the dangling name for good.
        testing::awaitTask(notifier.setChatWallpaper(QStringLiteral("mint")));
        EXPECT_FALSE(platform::PreferencesStore(prefs.path()).contains(kFileKey));
        const AppearanceSettings reloaded = AppearanceSettingsNotifier().value();
        EXPECT_FALSE(reloaded.customWallpaperBase64);
        EXPECT_EQ(reloaded.chatWallpaperId, QStringLiteral("mint"));
    }
}

// Holds are counted, not switched: with two taken, the first release writes nothing and the second
// writes the latest values. While held, the setters still finish and still change the shown value.
TEST(AppearanceSettingsProviderTest, HeldChangesShowAtOnceAndReachTheDiskOnceTheLastHoldEnds)
{
    TemporaryPreferences prefs;
    AppearanceSettingsNotifier notifier;
    testing::awaitTask(notifier.setCustomWallpaperBase64(QStringLiteral("aGVsbG8=")));
    // Marks the picture's file: a write of it while the sliders move would replace this.
    const QString picture = wallpaper_storage::filePath(prefs.store());
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("untouched");
    }
    // Opens the file anew at each call, so it sees what is on disk and not what the notifier's
    // store has in memory.
    const auto stored = [&](const char* key) {
        return platform::PreferencesStore(prefs.path()).getString(QString::fromLatin1(key));
    };

    notifier.holdWrites();
    notifier.holdWrites();
    // Like dragging a slider: fifty values from 0.02 to 1.0, of which the last is the one that may
    // be written in the end.
    for (int step = 1; step <= 50; ++step) {
        testing::awaitTask(notifier.setCustomWallpaperOpacity(step / 50.0));
        EXPECT_EQ(notifier.value().customWallpaperOpacity, step / 50.0);
    }
    testing::awaitTask(notifier.setCustomWallpaperBlur(4));
    EXPECT_EQ(notifier.value().customWallpaperBlur, 4.0);
    EXPECT_FALSE(stored("app_custom_wallpaper_opacity"));

    // One hold still stands.
    testing::awaitTask(notifier.releaseWrites());
    EXPECT_FALSE(stored("app_custom_wallpaper_opacity"));
    EXPECT_FALSE(stored("app_custom_wallpaper_blur"));

    testing::awaitTask(notifier.releaseWrites());
    // Reals are stored as text with up to 17 significant digits, enough to read back the same
    // double; 1.0 is written as "1".
    EXPECT_EQ(stored("app_custom_wallpaper_opacity"), QString::number(1.0, 'g', 17));
    EXPECT_EQ(stored("app_custom_wallpaper_blur"), QString::number(4.0, 'g', 17));
    // The picture did not change while the writes were held, so the release must leave its file
    // alone.
    EXPECT_EQ(fileBytes(picture), QByteArray("untouched"));

    // Unheld again: each change is written as it comes.
    testing::awaitTask(notifier.releaseWrites());
    // The release just above had no hold left to end. It must not upset the count, so this change
    // is written at once.
    testing::awaitTask(notifier.setCustomWallpaperOpacity(0.5));
    EXPECT_EQ(stored("app_custom_wallpaper_opacity"), QString::number(0.5, 'g', 17));
}

TEST(AppearanceSettingsProviderTest, AMalformedRealCountsAsAbsent)
{
    TemporaryPreferences prefs;
    // Not a number, so the default of 1.0 applies to this field alone; the radius beside it is
    // still read from its text as 20.
    prefs.store().setString(QStringLiteral("app_font_size_scale"), QStringLiteral("big"));
    prefs.store().setString(QStringLiteral("app_bubble_radius"), QStringLiteral("20"));
    const AppearanceSettings s = AppearanceSettingsNotifier().value();
    EXPECT_EQ(s.fontSizeScale, 1.0);
    EXPECT_EQ(s.bubbleRadius, 20.0);
}

} // namespace
} // namespace tessaly::core
