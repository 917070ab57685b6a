#include "core/providers/appearance_settings_provider.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {

const QString kFontFamily = QStringLiteral("app_font_family");
const QString kFontSizeScale = QStringLiteral("app_font_size_scale");
const QString kBubbleRadius = QStringLiteral("app_bubble_radius");
const QString kWallpaper = QStringLiteral("app_chat_wallpaper");
const QString kCustomWallpaper = QStringLiteral("app_custom_wallpaper_base64");
const QString kWallpaperOpacity = QStringLiteral("app_custom_wallpaper_opacity");
const QString kWallpaperBlur = QStringLiteral("app_custom_wallpaper_blur");
const QString kAccentColor = QStringLiteral("app_accent_color_index");
const QString kCompactMode = QStringLiteral("app_compact_mode");
const QString kQuickReactions = QStringLiteral("app_quick_reactions");

// The store keeps text; a real number that does not parse counts as absent.
double readReal(const platform::PreferencesStore& prefs, const QString& key, double fallback)
{
    bool ok = false;
    const double value = prefs.getString(key).value_or(QString()).toDouble(&ok);
    return ok ? value : fallback;
}

void writeReal(platform::PreferencesStore& prefs, const QString& key, double value)
{
    prefs.setString(key, QString::number(value, 'g', 17));
}

} // namespace

AppearanceSettingsNotifier::AppearanceSettingsNotifier(QObject* parent) : ObservableValue({}, parent)
{
    loadSettings();
}

void AppearanceSettingsNotifier::loadSettings()
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    const AppearanceSettings defaults;
    set({.fontFamily = prefs.getString(kFontFamily).value_or(defaults.fontFamily),
         .fontSizeScale = readReal(prefs, kFontSizeScale, defaults.fontSizeScale),
         .bubbleRadius = readReal(prefs, kBubbleRadius, defaults.bubbleRadius),
         .chatWallpaperId = prefs.getString(kWallpaper).value_or(defaults.chatWallpaperId),
         .customWallpaperBase64 = prefs.getString(kCustomWallpaper),
         .customWallpaperOpacity = readReal(prefs, kWallpaperOpacity, defaults.customWallpaperOpacity),
         .customWallpaperBlur = readReal(prefs, kWallpaperBlur, defaults.customWallpaperBlur),
         .accentColorIndex = int(prefs.getInt(kAccentColor).value_or(defaults.accentColorIndex)),
         .isCompactMode = prefs.getBool(kCompactMode).value_or(defaults.isCompactMode),
         .showQuickReactions = prefs.getBool(kQuickReactions).value_or(defaults.showQuickReactions)});
}

QCoro::Task<void> AppearanceSettingsNotifier::update(AppearanceSettings s)
{
    set(s);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(kFontFamily, s.fontFamily);
    writeReal(prefs, kFontSizeScale, s.fontSizeScale);
    writeReal(prefs, kBubbleRadius, s.bubbleRadius);
    prefs.setString(kWallpaper, s.chatWallpaperId);
    if (s.customWallpaperBase64)
        prefs.setString(kCustomWallpaper, *s.customWallpaperBase64);
    else
        prefs.remove(kCustomWallpaper);
    writeReal(prefs, kWallpaperOpacity, s.customWallpaperOpacity);
    writeReal(prefs, kWallpaperBlur, s.customWallpaperBlur);
    prefs.setInt(kAccentColor, s.accentColorIndex);
    prefs.setBool(kCompactMode, s.isCompactMode);
    prefs.setBool(kQuickReactions, s.showQuickReactions);
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [Appearance] preferences file not writable"));
    co_return;
}

const platform::Provider<AppearanceSettingsNotifier> appearanceSettingsProvider{
    QStringLiteral("appearanceSettings"),
    [](platform::ProviderContainer&) { return std::make_unique<AppearanceSettingsNotifier>(); }};

} // namespace tessaly::core
