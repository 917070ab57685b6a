#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tessaly::core {

// A text style; unset members inherit from the surrounding text.
struct AppTextStyle {
    std::optional<QString> family;
    std::optional<QStringList> fallback;
    std::optional<int> weight;
    std::optional<double> size;
    // A multiple of the size.
    std::optional<double> height;
    std::optional<double> letterSpacing;
    std::optional<QColor> color;

    bool operator==(const AppTextStyle&) const = default;
};

// Applies a font to a style; no style means an empty, inheriting one.
using FontFunction = std::function<AppTextStyle(const std::optional<AppTextStyle>& baseStyle)>;

// Carried by every text style and by the theme itself.
const QStringList& fontFallbackFamilies();
// The colour emoji families of the systems the app runs on, most wanted first.
const QStringList& emojiFontFamilies();

} // namespace tessaly::core
