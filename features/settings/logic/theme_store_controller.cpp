/*
 * Offers the preset catalogue and the current preset to QML as maps and leaves applying a preset
 * to ThemeChoice. The changed signal comes from the provider subscriptions, not from applyPreset
 * itself.
 */
#include "features/settings/logic/theme_store_controller.h"

#include "platform/state/view_providers.h"

namespace tessaly::features::settings {

// Dereferences the view providers, so they must exist before QML creates this object.
ThemeStoreController::ThemeStoreController(QObject* parent) : ThemeStoreController(*platform::viewProviders(), parent)
{
}

ThemeStoreController::ThemeStoreController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), choice_(providers)
{
    // The callback captures this, so the subscriptions are held as a member.
    subscriptions_ = choice_.listen([this] { Q_EMIT changed(); });
}

QVariantMap ThemeStoreController::current() const
{
    return ThemeChoice::presetView(choice_.currentPreset());
}

QVariantList ThemeStoreController::darkPresets() const
{
    return ThemeChoice::presetViews(core::VeskaThemePreset::darkPresets());
}

QVariantList ThemeStoreController::lightPresets() const
{
    return ThemeChoice::presetViews(core::VeskaThemePreset::lightPresets());
}

void ThemeStoreController::applyPreset(const QString& id)
{
    // A null result leaves the theme as it is.
    if (const core::VeskaThemePreset* preset = core::VeskaThemePreset::getById(id))
        choice_.applyPreset(*preset);
}

} // namespace tessaly::features::settings
