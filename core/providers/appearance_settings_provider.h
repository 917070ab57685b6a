#pragma once

#include "core/theme/appearance_settings.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace tessaly::platform {
class PreferencesStore;
}

namespace tessaly::core {

// The appearance choices, kept under the "app_" preference keys; starts with
// the defaults and loads the stored values at once.
class AppearanceSettingsNotifier : public platform::ObservableValue<AppearanceSettings> {
public:
    explicit AppearanceSettingsNotifier(QObject* parent = nullptr);

    // Shows the new settings at once, then writes every field.
    QCoro::Task<void> update(AppearanceSettings settings);

    // Each shows its change at once, then writes only its own keys; a store
    // that cannot be written throws std::runtime_error, the change staying shown.
    QCoro::Task<void> setFontFamily(QString family);
    QCoro::Task<void> setFontSizeScale(double scale);
    QCoro::Task<void> setBubbleRadius(double radius);
    // A preset replaces any custom image.
    QCoro::Task<void> setChatWallpaper(QString wallpaperId);
    QCoro::Task<void> setCustomWallpaperBase64(QString base64);
    QCoro::Task<void> setCustomWallpaperOpacity(double opacity);
    QCoro::Task<void> setCustomWallpaperBlur(double blur);
    // Back to the "default" preset; opacity and blur stay for the next image.
    QCoro::Task<void> clearCustomWallpaper();
    QCoro::Task<void> setAccentColor(int index);
    QCoro::Task<void> toggleCompactMode();
    QCoro::Task<void> toggleQuickReactions();

    // While held (a slider being dragged), changes still show at once but
    // their keys are written only when the last hold is released, so one drag
    // writes the preferences once. Releasing throws as the operations do.
    void holdWrites();
    QCoro::Task<void> releaseWrites();

private:
    // Writes keys of the current record into the store, not yet to disk.
    using Write = void (*)(platform::PreferencesStore&, const AppearanceSettings&);

    void loadSettings();
    // The edited record shows at once; then its keys are written and flushed,
    // unless writes are held.
    void change(const std::function<void(AppearanceSettings&)>& edit, Write write);
    void flush();

    int holds_ = 0;
    // In the order first asked for; each writes from the record of the flush.
    QList<Write> pending_;
};

extern const platform::Provider<AppearanceSettingsNotifier> appearanceSettingsProvider;

} // namespace tessaly::core
