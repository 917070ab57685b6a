#include "core/providers/appearance_settings_provider.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <stdexcept>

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
const QString kCustomWallpaperId = QStringLiteral("custom");

using AppearancePrefs = platform::PreferencesStore;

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

QCoro::Task<void> AppearanceSettingsNotifier::setFontFamily(QString family)
{
    change([&](AppearanceSettings& s) { s.fontFamily = family; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { prefs.setString(kFontFamily, s.fontFamily); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setFontSizeScale(double scale)
{
    change([&](AppearanceSettings& s) { s.fontSizeScale = scale; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { writeReal(prefs, kFontSizeScale, s.fontSizeScale); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setBubbleRadius(double radius)
{
    change([&](AppearanceSettings& s) { s.bubbleRadius = radius; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { writeReal(prefs, kBubbleRadius, s.bubbleRadius); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setChatWallpaper(QString wallpaperId)
{
    change(
        [&](AppearanceSettings& s) {
            s.chatWallpaperId = wallpaperId;
            s.customWallpaperBase64.reset();
        },
        [](AppearancePrefs& prefs, const AppearanceSettings& s) {
            prefs.setString(kWallpaper, s.chatWallpaperId);
            prefs.remove(kCustomWallpaper);
        });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setCustomWallpaperBase64(QString base64)
{
    change(
        [&](AppearanceSettings& s) {
            s.customWallpaperBase64 = base64;
            s.chatWallpaperId = kCustomWallpaperId;
        },
        [](AppearancePrefs& prefs, const AppearanceSettings& s) {
            prefs.setString(kCustomWallpaper, *s.customWallpaperBase64);
            prefs.setString(kWallpaper, s.chatWallpaperId);
        });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setCustomWallpaperOpacity(double opacity)
{
    change([&](AppearanceSettings& s) { s.customWallpaperOpacity = opacity; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) {
               writeReal(prefs, kWallpaperOpacity, s.customWallpaperOpacity);
           });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setCustomWallpaperBlur(double blur)
{
    change([&](AppearanceSettings& s) { s.customWallpaperBlur = blur; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { writeReal(prefs, kWallpaperBlur, s.customWallpaperBlur); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::clearCustomWallpaper()
{
    change(
        [](AppearanceSettings& s) {
            s.customWallpaperBase64.reset();
            s.chatWallpaperId = QStringLiteral("default");
        },
        [](AppearancePrefs& prefs, const AppearanceSettings& s) {
            prefs.remove(kCustomWallpaper);
            prefs.setString(kWallpaper, s.chatWallpaperId);
        });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setAccentColor(int index)
{
    change([&](AppearanceSettings& s) { s.accentColorIndex = index; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { prefs.setInt(kAccentColor, s.accentColorIndex); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::toggleCompactMode()
{
    change([](AppearanceSettings& s) { s.isCompactMode = !s.isCompactMode; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { prefs.setBool(kCompactMode, s.isCompactMode); });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::toggleQuickReactions()
{
    change([](AppearanceSettings& s) { s.showQuickReactions = !s.showQuickReactions; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { prefs.setBool(kQuickReactions, s.showQuickReactions); });
    co_return;
}

void AppearanceSettingsNotifier::change(const std::function<void(AppearanceSettings&)>& edit,
                                        const std::function<void(AppearancePrefs&, const AppearanceSettings&)>& write)
{
    AppearanceSettings next = value();
    edit(next);
    set(next);
    auto& prefs = platform::PreferencesStore::instance();
    write(prefs, next);
    if (!prefs.sync())
        throw std::runtime_error("appearance settings: preferences file not writable");
}

const platform::Provider<AppearanceSettingsNotifier> appearanceSettingsProvider{
    QStringLiteral("appearanceSettings"),
    [](platform::ProviderContainer&) { return std::make_unique<AppearanceSettingsNotifier>(); }};

} // namespace tessaly::core
