#pragma once

#include "core/theme/appearance_catalogues.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly::core {

struct VeskaThemePreset;

// The user's appearance choices; replaced whole on every change.
struct AppearanceSettings {
    QString fontFamily = QStringLiteral("system");
    double fontSizeScale = 1.0;
    double bubbleRadius = 16.0;
    // A wallpaper preset id, or "custom" while a custom image is chosen.
    QString chatWallpaperId = QStringLiteral("default");
    std::optional<QString> customWallpaperBase64;
    double customWallpaperOpacity = 0.85;
    double customWallpaperBlur = 0.0;
    int accentColorIndex = 0;
    bool isCompactMode = false;
    bool showQuickReactions = true;

    bool operator==(const AppearanceSettings&) const = default;

    const AppFontOption& currentFontOption() const;
    const ChatWallpaperPreset& currentWallpaper() const;
    bool hasCustomWallpaper() const;
    // Decoded image bytes; none when absent or not valid Base64.
    std::optional<QByteArray> customWallpaperBytes() const;
    QColor manualAccentColor() const;
    // The manual accent applies to the default dark preset only.
    QColor accentColorFor(const VeskaThemePreset& preset) const;

    // Process-wide decoded images (at most five); exposed for tests.
    static int wallpaperCacheSize();
    static bool wallpaperCacheHolds(const QString& base64);
};

} // namespace tessaly::core
