#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// Accent-insensitive matching of Vietnamese text.
class VietnameseText {
public:
    VietnameseText() = delete;

    // Lower case with the 68 precomposed Vietnamese letters folded to their
    // base letter; every other character, combining marks included, stays.
    static QString fold(const QString& text);
    // An empty or blank query matches everything, even no text.
    static bool matches(const std::optional<QString>& text, const QString& query);
};

} // namespace tessaly::core
