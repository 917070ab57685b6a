/*
 * Connects the translation page to the single record held by the notifier. Getters read that
 * record when called, and setters pass through change, which hands the notifier an edited copy.
 * The changed signal comes from the provider subscription, not from the setters. Without view
 * providers the getters show a default record and the setters do nothing.
 */
#include "features/settings/logic/translation_settings_controller.h"

#include "core/services/guarded_zone.h"
#include "features/settings/logic/translation_settings_notifier.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::settings {
namespace {

QVariantMap languageMap(const TranslationLanguage& language)
{
    return {{QStringLiteral("code"), language.code},
            {QStringLiteral("vietnameseName"), language.vietnameseName},
            {QStringLiteral("nativeName"), language.nativeName},
            {QStringLiteral("flag"), language.flag}};
}

// The fallback is an index into the offered languages, used when no code matches. It must lie
// within the list: the callers pass 0 and 1, so the list needs at least two entries, and their
// order decides what is shown.
QVariantMap chipFor(const QString& code, std::size_t fallback)
{
    const auto& languages = translationLanguages();
    for (const TranslationLanguage& language : languages) {
        if (language.code == code)
            return languageMap(language);
    }
    return languageMap(languages[fallback]);
}

} // namespace

TranslationSettingsController::TranslationSettingsController(QObject* parent) : QObject(parent)
{
    if (auto* providers = platform::viewProviders()) {
        // The notifier belongs to the container; this pointer must not be deleted and is valid
        // only as long as the container keeps the notifier.
        notifier_ = &providers->read(translationSettingsProvider);
        subscription_ = providers->listen(translationSettingsProvider, [this](auto&) { Q_EMIT changed(); });
    }
}

TranslationConfig TranslationSettingsController::config() const
{
    return notifier_ ? notifier_->value() : TranslationConfig{};
}

// The member pointer selects the field to replace, so one body serves both the bool and the
// QString settings. For example, setProvider copies the record, replaces provider and leaves every
// other field as it was.
template <class T>
void TranslationSettingsController::change(T TranslationConfig::*field, T value)
{
    if (!notifier_)
        return;
    // Copied from the notifier at the time of the call, so earlier changes it already holds are
    // carried along.
    TranslationConfig next = config();
    next.*field = std::move(value);
    core::spawn(notifier_->updateConfig(std::move(next)));
}

void TranslationSettingsController::setAutoTranslate(bool on)
{
    change(&TranslationConfig::autoTranslate, on);
}

void TranslationSettingsController::setShowOriginal(bool on)
{
    change(&TranslationConfig::showOriginal, on);
}

void TranslationSettingsController::setTranslateIncoming(bool on)
{
    change(&TranslationConfig::translateIncoming, on);
}

void TranslationSettingsController::setTranslateOutgoing(bool on)
{
    change(&TranslationConfig::translateOutgoing, on);
}

void TranslationSettingsController::setPrimaryLanguage(const QString& code)
{
    change(&TranslationConfig::primaryLanguage, code);
}

void TranslationSettingsController::setSecondaryLanguage(const QString& code)
{
    change(&TranslationConfig::secondaryLanguage, code);
}

void TranslationSettingsController::setProvider(const QString& provider)
{
    change(&TranslationConfig::provider, provider);
}

QVariantList TranslationSettingsController::languages() const
{
    QVariantList list;
    for (const TranslationLanguage& language : translationLanguages())
        list << languageMap(language);
    return list;
}

QVariantMap TranslationSettingsController::primaryChip() const
{
    // Only the chip falls back; a stored code that matches nothing is not rewritten.
    return chipFor(config().primaryLanguage, 0);
}

QVariantMap TranslationSettingsController::secondaryChip() const
{
    return chipFor(config().secondaryLanguage, 1);
}

} // namespace tessaly::features::settings
