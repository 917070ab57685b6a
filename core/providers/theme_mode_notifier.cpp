/*
 * Keeps the theme mode in step with one integer in the preferences store. The constructor reads it
 * through loadTheme and setThemeMode writes it back, both under kModeKey. Each early return of the
 * load logs its reason and leaves the dark default in place.
 */
#include "core/providers/theme_mode_notifier.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {
const QString kModeKey = QStringLiteral("theme_mode");
}

ThemeModeNotifier::ThemeModeNotifier(QObject* parent) : ObservableValue(ThemeMode::dark, parent)
{
    // Loaded at once: the first frame already has the stored mode.
    loadTheme();
}

void ThemeModeNotifier::loadTheme()
{
    auto& prefs = platform::PreferencesStore::instance();
    if (!prefs.sync()) {
        debugConsole(QStringLiteral("⚠️ [Theme] Không nạp được theme đã lưu: ") +
                     QStringLiteral("preferences file unreadable"));
        return;
    }
    const auto stored = prefs.getInt(kModeKey);
    if (!stored) {
        debugConsole(QStringLiteral("ℹ️ [Theme] Chưa có theme đã lưu, dùng mặc định tối."));
        return;
    }
    // ThemeMode covers 0 to 2. A stored 3 or -1 would pass the cast below as a mode without a
    // name, so it is logged and dark stays.
    if (*stored < 0 || *stored > 2) {
        debugConsole(QStringLiteral("⚠️ [Theme] Chỉ số theme không hợp lệ: ") + QString::number(*stored));
        return;
    }
    set(ThemeMode(*stored));
}

QCoro::Task<void> ThemeModeNotifier::setThemeMode(ThemeMode mode)
{
    set(mode);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setInt(kModeKey, int(mode));
    // A failed write is only logged: the new mode is already set and holds for this run.
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [Theme] Không lưu được chế độ sáng/tối: ") +
                     QStringLiteral("preferences file not writable"));
    co_return;
}

} // namespace tessaly::core
