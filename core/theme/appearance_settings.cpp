/*
 * Resolves the user's raw choices into catalogue entries, image bytes and an accent colour.
 * Unknown keys and out-of-range indexes fall back to a catalogue entry instead of failing. Decoded
 * wallpapers are shared by all settings objects through one process-wide cache keyed by the full
 * Base64 text.
 */
#include "core/theme/appearance_settings.h"

#include "core/theme/veska_theme_preset.h"

#include <QHash>
#include <algorithm>

namespace tessaly::core {
namespace {

constexpr qsizetype kWallpaperCacheLimit = 5;

QHash<QString, QByteArray>& wallpaperCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

// Returns a reference into the list, so the list must outlive the result, and it must not be empty
// because first() has no fallback of its own.
template <class T, class Key>
const T& firstMatchOrFirst(const QList<T>& list, Key key)
{
    const auto it = std::find_if(list.begin(), list.end(), key);
    return it != list.end() ? *it : list.first();
}

} // namespace

const AppFontOption& AppearanceSettings::currentFontOption() const
{
    return firstMatchOrFirst(availableFontOptions(), [this](const AppFontOption& o) { return o.family == fontFamily; });
}

const ChatWallpaperPreset& AppearanceSettings::currentWallpaper() const
{
    return firstMatchOrFirst(availableWallpapers(),
                             [this](const ChatWallpaperPreset& w) { return w.id == chatWallpaperId; });
}

bool AppearanceSettings::hasCustomWallpaper() const
{
    // Looks only at the image text, not at whether chatWallpaperId is "custom".
    return customWallpaperBase64 && !customWallpaperBase64->isEmpty();
}

std::optional<QByteArray> AppearanceSettings::customWallpaperBytes() const
{
    if (!hasCustomWallpaper())
        return std::nullopt;
    auto& cache = wallpaperCache();
    if (const auto it = cache.constFind(*customWallpaperBase64); it != cache.constEnd())
        return *it;
    // Emptied whole rather than evicted one by one: images rarely change.
    if (cache.size() >= kWallpaperCacheLimit)
        cache.clear();
    const auto decoded =
        QByteArray::fromBase64Encoding(customWallpaperBase64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Only successful decodes are stored; invalid text is decoded again on each call.
    cache.insert(*customWallpaperBase64, *decoded);
    return *decoded;
}

QColor AppearanceSettings::manualAccentColor() const
{
    const auto& options = availableAccentColors();
    // With six options, index -1 gives entry 0 and index 9 gives entry 5. The clamp needs a
    // non-empty list.
    return options[std::clamp<qsizetype>(accentColorIndex, 0, options.size() - 1)].color;
}

QColor AppearanceSettings::accentColorFor(const VeskaThemePreset& preset) const
{
    return preset.id == QLatin1String("veska_blue") ? manualAccentColor() : preset.primary;
}

int AppearanceSettings::wallpaperCacheSize() { return int(wallpaperCache().size()); }
bool AppearanceSettings::wallpaperCacheHolds(const QString& base64) { return wallpaperCache().contains(base64); }

} // namespace tessaly::core
