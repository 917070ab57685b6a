/*
 * Keeps the language code as an observable value backed by the preferences store, read once on
 * construction and written on each change.
 */
#include "core/l10n/locale_provider.h"

#include "platform/storage/preferences_store.h"

#include <stdexcept>

namespace tessaly::core {
namespace {
// Renaming this key would lose the choice users have already stored.
const QString kLocaleKey = QStringLiteral("app_locale");
const QString kDefaultLocale = QStringLiteral("vi");
} // namespace

// Read at once, so the first frame is already in the chosen language.
LocaleNotifier::LocaleNotifier(QObject* parent)
    : ObservableValue(platform::PreferencesStore::instance().getString(kLocaleKey).value_or(kDefaultLocale), parent)
{
}

QCoro::Task<void> LocaleNotifier::setLocale(QString languageCode)
{
    set(languageCode);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(kLocaleKey, languageCode);
    // The value has already changed by now, so a failed write reaches only the caller that awaits
    // the task.
    if (!prefs.sync())
        throw std::runtime_error("app_locale: preferences file not writable");
    co_return;
}

const platform::Provider<LocaleNotifier> localeProvider{
    QStringLiteral("locale"), [](platform::ProviderContainer&) { return std::make_unique<LocaleNotifier>(); }};

} // namespace tessaly::core
