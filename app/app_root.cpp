/*
 * Keeps the process's current AppRoot behind a file-local pointer and serves QML with its text
 * scale, gate flag and snack bar width. The app installs a root with setInstance first; QML then
 * receives that same object through create, which also ties the text scaler to the font size
 * setting.
 */
#include "app/app_root.h"

#include "core/providers/appearance_settings_provider.h"
#include "core/theme/responsive_snack_bar_theme.h"
#include "platform/state/view_providers.h"

#include <QQmlEngine>

namespace tessaly::app {
namespace {
// Not owning: whoever installs a root has to reset this before destroying it.
AppRoot* current = nullptr;
}

AppRoot::AppRoot(platform::ProviderContainer& providers, QObject* parent) : QObject(parent), providers_(providers) {}

AppRoot* AppRoot::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT_X(current, "AppRoot", "the app installs its root before loading views");
    // The app owns the root as an ordinary C++ object, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(current, QQmlEngine::CppOwnership);
    current->followAppearanceSettings();
    return current;
}

AppRoot* AppRoot::instance() { return current; }

void AppRoot::setEncryptionGateEnabled(bool enabled)
{
    if (encryptionGateEnabled_ == enabled)
        return;
    encryptionGateEnabled_ = enabled;
    Q_EMIT encryptionGateEnabledChanged();
}
void AppRoot::setInstance(AppRoot* root)
{
    current = root;
    // Feature views reach the container without knowing the app.
    platform::setViewProviders(root ? &root->providers() : nullptr);
}

void AppRoot::setTextScaler(const core::AppTextScaler& scaler)
{
    if (scaler == textScaler_)
        return;
    textScaler_ = scaler;
    Q_EMIT textScalerChanged();
}

void AppRoot::followAppearanceSettings()
{
    // create can run again for a second engine; the flag prevents a second connection.
    if (followsAppearance_)
        return;
    followsAppearance_ = true;
    auto& settings = providers_.read(core::appearanceSettingsProvider);
    const auto apply = [this, &settings] {
        // The platform gives no text scale of its own: the base stays 1.
        setTextScaler(core::AppTextScaler(textScaler_.baseFactor(), settings.value().fontSizeScale));
    };
    connect(&settings, &platform::Observable::changed, this, apply);
    apply();
}

double AppRoot::snackBarWidth(double windowWidth, double themeWidth) const
{
    // A theme width of -1 is passed on as no width; a result without a value reaches QML as 0.
    const auto width = core::ResponsiveSnackBarTheme::snackBarWidth(
        windowWidth, themeWidth > 0 ? std::optional{themeWidth} : std::nullopt);
    return width.value_or(0);
}

} // namespace tessaly::app
