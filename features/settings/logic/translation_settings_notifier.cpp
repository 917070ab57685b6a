/*
 * Keeps the translation settings observable and mirrors them as one text value under a single
 * preferences key. The constructor seeds the value from that key, and updateConfig publishes a
 * record before writing it out.
 */
#include "features/settings/logic/translation_settings_notifier.h"

#include "core/services/app_log_service.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::features::settings {

const QString TranslationSettingsNotifier::kStorageKey = QStringLiteral("veska_translation_config_v2");

TranslationSettingsNotifier::TranslationSettingsNotifier(QObject* parent) : ObservableValue(TranslationConfig{}, parent)
{
    const platform::PreferencesStore& prefs = platform::PreferencesStore::instance();
    // When wasRead() is false the defaults handed to the base stay. A missing key becomes an empty
    // text, which fromStoredText also turns into the defaults.
    if (prefs.wasRead())
        set(TranslationConfig::fromStoredText(prefs.getString(kStorageKey).value_or(QString())));
}

QCoro::Task<void> TranslationSettingsNotifier::updateConfig(TranslationConfig config)
{
    set(config);
    platform::PreferencesStore& prefs = platform::PreferencesStore::instance();
    prefs.setString(kStorageKey, config.toStoredText());
    if (!prefs.sync())
        core::AppLogService::warn(QStringLiteral("Không lưu được cài đặt dịch thuật"), QStringLiteral("SETTINGS"));
    // Nothing above is awaited; this statement is what makes the function a coroutine.
    co_return;
}

const platform::Provider<TranslationSettingsNotifier> translationSettingsProvider{
    QStringLiteral("translationSettings"),
    [](platform::ProviderContainer&) { return std::make_unique<TranslationSettingsNotifier>(); }};

} // namespace tessaly::features::settings
