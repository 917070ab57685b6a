#pragma once

#include "core/theme/app_text_style.h"

#include <QColor>
#include <QList>
#include <QString>

namespace tessaly::core {

struct AppFontOption {
    // The key stored in the appearance settings.
    QString family;
    QString label;
    QString description;
    // The family the option applies; differs from the key for shipped fonts.
    QString appliedFamily;

    AppTextStyle applyFont(const std::optional<AppTextStyle>& baseStyle = std::nullopt) const;
    FontFunction fontFunction() const;
};

struct ChatWallpaperGradient {
    // From the top-left corner to the bottom-right one, clamped at the ends.
    QColor from;
    QColor to;
    bool operator==(const ChatWallpaperGradient&) const = default;
};

struct ChatWallpaperPreset {
    QString id;
    QString label;
    QColor lightColor;
    QColor darkColor;
    std::optional<ChatWallpaperGradient> lightGradient;
    std::optional<ChatWallpaperGradient> darkGradient;
};

struct AccentColorOption {
    QString name;
    QColor color;
};

// The first entry of each list is the default and the fallback.
const QList<AppFontOption>& availableFontOptions();
const QList<ChatWallpaperPreset>& availableWallpapers();
const QList<AccentColorOption>& availableAccentColors();

} // namespace tessaly::core
