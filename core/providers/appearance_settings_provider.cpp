/*
 * Holds the appearance settings in memory and mirrors them to the preferences store. Each setter
 * passes change() an edit of the record and a function that writes the matching keys; change()
 * publishes the edited record first, queues the writer, and calls flush() unless writes are held.
 * flush() runs the queued writers against the record as it then stands, syncs the store, and last
 * removes a wallpaper file that no key names any more. The constructor loads the stored values,
 * with defaults for what is absent.
 */
#include "core/providers/appearance_settings_provider.h"

#include "core/providers/appearance_wallpaper_storage.h"
#include "platform/storage/preferences_store.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace tessaly::core {
namespace {

const QString kFontFamily = QStringLiteral("app_font_family");
const QString kFontSizeScale = QStringLiteral("app_font_size_scale");
const QString kBubbleRadius = QStringLiteral("app_bubble_radius");
const QString kWallpaper = QStringLiteral("app_chat_wallpaper");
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
    // Seventeen significant digits bring a finite double back unchanged: 0.1 is stored as
    // 0.10000000000000001 and reads back as 0.1.
    prefs.setString(key, QString::number(value, 'g', 17));
}

// The preset and the own picture go together: a picture is set, replaced or dropped with the preset.
void writeWallpaper(platform::PreferencesStore& prefs, const AppearanceSettings& s)
{
    // The picture goes first because store() throws when its file cannot be written; the id below
    // is then not set, and the store keeps the former id with the former picture.
    if (s.customWallpaperBase64)
        wallpaper_storage::store(prefs, *s.customWallpaperBase64);
    else
        wallpaper_storage::unname(prefs);
    prefs.setString(kWallpaper, s.chatWallpaperId);
}

} // namespace

AppearanceSettingsNotifier::AppearanceSettingsNotifier(QObject* parent) : ObservableValue({}, parent)
{
    loadSettings();
}

void AppearanceSettingsNotifier::loadSettings()
{
    // Loading can also write: wallpaper_storage::load moves a picture still held in the
    // preferences into its file.
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    const AppearanceSettings defaults;
    set({.fontFamily = prefs.getString(kFontFamily).value_or(defaults.fontFamily),
         .fontSizeScale = readReal(prefs, kFontSizeScale, defaults.fontSizeScale),
         .bubbleRadius = readReal(prefs, kBubbleRadius, defaults.bubbleRadius),
         .chatWallpaperId = prefs.getString(kWallpaper).value_or(defaults.chatWallpaperId),
         .customWallpaperBase64 = wallpaper_storage::load(prefs),
         .customWallpaperOpacity = readReal(prefs, kWallpaperOpacity, defaults.customWallpaperOpacity),
         .customWallpaperBlur = readReal(prefs, kWallpaperBlur, defaults.customWallpaperBlur),
         .accentColorIndex = int(prefs.getInt(kAccentColor).value_or(defaults.accentColorIndex)),
         .isCompactMode = prefs.getBool(kCompactMode).value_or(defaults.isCompactMode),
         .showQuickReactions = prefs.getBool(kQuickReactions).value_or(defaults.showQuickReactions)});
}

QCoro::Task<void> AppearanceSettingsNotifier::update(AppearanceSettings s)
{
    // The record is replaced whole, so a caller that wants to change one field must start from the
    // current value.
    change([&](AppearanceSettings& current) { current = s; },
           [](AppearancePrefs& prefs, const AppearanceSettings& next) {
               prefs.setString(kFontFamily, next.fontFamily);
               writeReal(prefs, kFontSizeScale, next.fontSizeScale);
               writeReal(prefs, kBubbleRadius, next.bubbleRadius);
               writeWallpaper(prefs, next);
               writeReal(prefs, kWallpaperOpacity, next.customWallpaperOpacity);
               writeReal(prefs, kWallpaperBlur, next.customWallpaperBlur);
               prefs.setInt(kAccentColor, next.accentColorIndex);
               prefs.setBool(kCompactMode, next.isCompactMode);
               prefs.setBool(kQuickReactions, next.showQuickReactions);
           });
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setFontFamily(QString family)
{
    // The edit may capture by reference because change() runs it before returning. The writer
    // captures nothing, so it converts to the plain function pointer that pending_ stores and
    // compares.
    change([&](AppearanceSettings& s) { s.fontFamily = family; },
           [](AppearancePrefs& prefs, const AppearanceSettings& s) { prefs.setString(kFontFamily, s.fontFamily); });
    // Makes this a coroutine: an exception from change() is kept in the task and rethrown where
    // the task is awaited.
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
    // With the picture reset, writeWallpaper drops its keys and flush() then deletes the file.
    change(
        [&](AppearanceSettings& s) {
            s.chatWallpaperId = wallpaperId;
            s.customWallpaperBase64.reset();
        },
        writeWallpaper);
    co_return;
}

QCoro::Task<void> AppearanceSettingsNotifier::setCustomWallpaperBase64(QString base64)
{
    // Picture and id change in one edit, so the new picture is not published with a preset's id.
    change(
        [&](AppearanceSettings& s) {
            s.customWallpaperBase64 = base64;
            s.chatWallpaperId = kCustomWallpaperId;
        },
        writeWallpaper);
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
    // Shares its writer with the other two wallpaper setters: while writes are held, setting a
    // picture and then clearing it queues one write, and that picture never reaches the disk.
    change(
        [](AppearanceSettings& s) {
            s.customWallpaperBase64.reset();
            s.chatWallpaperId = QStringLiteral("default");
        },
        writeWallpaper);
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
    // Flips the current record, not the stored key, so toggling twice while writes are held
    // returns to the first value and writes it once.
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

void AppearanceSettingsNotifier::holdWrites()
{
    ++holds_;
}

QCoro::Task<void> AppearanceSettingsNotifier::releaseWrites()
{
    // After two holds, the first release brings the count to 1 and writes nothing, the second
    // brings it to 0 and flushes. A release without a hold is ignored, so the count stays at 0.
    if (holds_ > 0 && --holds_ == 0 && !pending_.isEmpty())
        flush();
    co_return;
}

void AppearanceSettingsNotifier::change(const std::function<void(AppearanceSettings&)>& edit, Write write)
{
    AppearanceSettings next = value();
    edit(next);
    set(next);
    // A writer is queued once however often its setter runs: ten font scale changes during a drag
    // leave one entry, which writes the last scale.
    if (!pending_.contains(write))
        pending_.append(write);
    if (holds_ == 0)
        flush();
}

void AppearanceSettingsNotifier::flush()
{
    auto& prefs = platform::PreferencesStore::instance();
    const AppearanceSettings& current = value();
    // A picture that cannot be written leaves the other keys to be written still.
    std::exception_ptr failed;
    // The queue is emptied before the loop, so a writer that fails is not tried again until
    // another change queues it.
    for (const Write write : std::exchange(pending_, {})) {
        try {
            write(prefs, current);
        } catch (const std::runtime_error&) {
            failed = std::current_exception();
        }
    }
    if (!prefs.sync())
        throw std::runtime_error("appearance settings: preferences file not writable");
    // Must follow the sync: until then the preferences on disk may still name the file, and
    // deleting it before a sync that fails would leave a name without a picture.
    wallpaper_storage::removeUnnamedFile(prefs);
    if (failed)
        std::rethrow_exception(failed);
}

const platform::Provider<AppearanceSettingsNotifier> appearanceSettingsProvider{
    QStringLiteral("appearanceSettings"),
    [](platform::ProviderContainer&) { return std::make_unique<AppearanceSettingsNotifier>(); }};

} // namespace tessaly::core
