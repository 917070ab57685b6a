#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

class MediaCaptionExtractor {
public:
    MediaCaptionExtractor() = delete;

    // The caption of a media message on one line, at most 120 UTF-16 units
    // and "…"; none when the body only names the file.
    static std::optional<QString> extract(const nlohmann::ordered_json& content);
    // The caption under a media message, whole: the trimmed body unless it
    // only names the file.
    static std::optional<QString> extractForDisplay(const QString& body, const QString& fileName);
};

} // namespace tessaly::core
