#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tessaly::features::settings {

// How messages are translated on this device; one record for every account.
struct TranslationConfig {
    bool autoTranslate = true;
    bool showOriginal = true;
    bool translateIncoming = true;
    bool translateOutgoing = false;
    QString primaryLanguage = QStringLiteral("vi");
    QString secondaryLanguage = QStringLiteral("en");
    QString provider = QStringLiteral("google");

    // Missing or null members keep their defaults; a member of another type
    // rejects the whole object.
    static std::optional<TranslationConfig> fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // The stored text: defaults for anything empty or unreadable.
    static TranslationConfig fromStoredText(const QString& text);
    QString toStoredText() const;

    bool operator==(const TranslationConfig&) const = default;
};

// A language messages can be translated into.
struct TranslationLanguage {
    QString code;
    QString vietnameseName;
    QString nativeName;
    QString flag;
};

// The eleven choosable languages, in the order they are offered.
const std::vector<TranslationLanguage>& translationLanguages();

} // namespace tessaly::features::settings
