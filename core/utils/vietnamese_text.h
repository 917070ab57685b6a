#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// Accent-insensitive matching of Vietnamese text.
class VietnameseText {
public:
    VietnameseText() = delete;

    // Lower case with the diacritics of precomposed letters removed.
    static QString fold(const QString& text);
    static bool matches(const std::optional<QString>& text, const QString& query);
};

} // namespace tessaly::core
