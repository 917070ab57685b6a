/*
 * Follows the chosen language from the preferences into the locale notifier and back: what shows
 * with nothing stored, how a change is applied and saved, and what happens to an unsupported code
 * or a failed write. The notifier holds the raw stored code; turning it into a language that can
 * be shown is left to resolveL10nLanguage.
 */
#include "core/l10n/locale_provider.h"

#include "core/l10n/app_localizations.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::TemporaryPreferences;

const QString kKey = QStringLiteral("app_locale");

TEST(LocaleNotifierTest, NothingStoredShowsVietnamese)
{
    TemporaryPreferences prefs;
    platform::ProviderContainer providers;
    const auto& locale = providers.read(localeProvider);
    EXPECT_EQ(locale.value(), "vi");
    EXPECT_NE(dynamic_cast<const L10nVi*>(lookupL10n(resolveL10nLanguage(locale.value())).get()), nullptr);
    // Falling back to the default must not write it, so "nothing chosen" stays distinguishable
    // from a chosen "vi".
    EXPECT_FALSE(prefs.store().contains(kKey));
    // One holder for the life of the container.
    EXPECT_EQ(&providers.read(localeProvider), &locale);
}

TEST(LocaleNotifierTest, SetLocaleAppliesAtOnceStoresAndIsRestoredAfterARestart)
{
    TemporaryPreferences prefs;
    {
        // Scoped so that the first container and its notifier are gone before the second one
        // reads; the preferences outside the block are all that carries over.
        platform::ProviderContainer providers;
        auto& locale = providers.read(localeProvider);
        QStringList seen;
        QObject::connect(&locale, &platform::Observable::changed, [&] { seen << locale.value(); });
        // The task is kept aside so the next line can check the value before the save is awaited.
        auto task = locale.setLocale(QStringLiteral("km"));
        EXPECT_EQ(locale.value(), "km");
        testing::awaitTask(std::move(task));
        EXPECT_EQ(seen, QStringList{"km"});
        // Read through a second store on the same path, not through the instance that did the
        // writing.
        EXPECT_EQ(platform::PreferencesStore(prefs.path()).getString(kKey), "km");
    }
    platform::ProviderContainer restarted;
    const auto& locale = restarted.read(localeProvider);
    EXPECT_EQ(locale.value(), "km");
    EXPECT_NE(dynamic_cast<const L10nKm*>(lookupL10n(locale.value()).get()), nullptr);
}

TEST(LocaleNotifierTest, AStoredUnsupportedCodeIsKeptWhileVietnameseShows)
{
    TemporaryPreferences prefs;
    prefs.store().setString(kKey, QStringLiteral("fr"));
    const LocaleNotifier locale;
    EXPECT_EQ(locale.value(), "fr");
    EXPECT_EQ(resolveL10nLanguage(locale.value()), "vi");
}

TEST(LocaleNotifierTest, AFailedWriteReachesTheCallerAfterTheStateChanged)
{
    // A file where the preferences' folder should be: nothing can be written.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(dir.filePath(QStringLiteral("blocked/preferences.ini"))));

    LocaleNotifier locale;
    // The write error surfaces when the task is awaited, yet the new language stays in effect and
    // is not rolled back.
    EXPECT_THROW(testing::awaitTask(locale.setLocale(QStringLiteral("zh"))), std::runtime_error);
    EXPECT_EQ(locale.value(), "zh");
    // The instance is global, so it is put back before the next test.
    platform::PreferencesStore::setInstanceForTesting(nullptr);
}

} // namespace
} // namespace tessaly::core
