/*
 * Holds the selected preset together with memory_, the last preset used for each brightness.
 * Loading restores that memory first and the selection second. A change goes the other way:
 * memory, observable value, then the two stored ids.
 */
#include "core/providers/theme_preset_notifier.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {

const QString kPresetKey = QStringLiteral("theme_preset_id");
const QString kLastDarkKey = QStringLiteral("theme_preset_last_dark");
const QString kLastLightKey = QStringLiteral("theme_preset_last_light");

} // namespace

ThemePresetNotifier::ThemePresetNotifier(QObject* parent)
    : ObservableValue(VeskaThemePreset::allPresets().first(), parent)
{
    // The store answers at once, so the first frame already shows the
    // stored preset and a quick setPreset cannot be overtaken by the load.
    loadPreset();
}

void ThemePresetNotifier::loadPreset()
{
    auto& prefs = platform::PreferencesStore::instance();
    if (!prefs.sync()) {
        debugConsole(QStringLiteral("⚠️ [Theme] Không nạp được giao diện đã lưu: ") +
                     QStringLiteral("preferences file unreadable"));
        return;
    }
    // Restored ahead of the id checks, so the last dark and light presets survive when the
    // selected id is absent or unknown.
    memory_ = BrightnessPresetMemory::fromStoredIds(prefs.getString(kLastDarkKey), prefs.getString(kLastLightKey));
    const QString id = prefs.getString(kPresetKey).value_or(QString());
    if (id.isEmpty()) {
        debugConsole(QStringLiteral("ℹ️ [Theme] Chưa có kho giao diện đã lưu."));
        return;
    }
    // An id that the catalogue does not hold ends the load with the first catalogue preset still
    // selected.
    const VeskaThemePreset* preset = VeskaThemePreset::getById(id);
    if (!preset) {
        debugConsole(QStringLiteral("⚠️ [Theme] Không tìm thấy giao diện đã lưu: ") + id);
        return;
    }
    memory_.remember(*preset);
    set(*preset);
}

QCoro::Task<void> ThemePresetNotifier::setPreset(VeskaThemePreset preset)
{
    // Remembered before set, so a listener that asks lastPresetFor during the change already gets
    // this preset.
    memory_.remember(preset);
    set(preset);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(kPresetKey, preset.id);
    // Only the slot of the preset's own brightness is written; choosing a dark one leaves the
    // stored light id as it was.
    prefs.setString(preset.isDark() ? kLastDarkKey : kLastLightKey, preset.id);
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [Theme] Không lưu được giao diện: ") +
                     QStringLiteral("preferences file not writable"));
    co_return;
}

std::optional<VeskaThemePreset> ThemePresetNotifier::lastPresetFor(Brightness brightness) const
{
    return memory_.lastFor(brightness);
}

} // namespace tessaly::core
