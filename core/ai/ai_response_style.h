#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tessaly::core {

// "auto" and "short" are C++ keywords, hence the trailing underscores.
enum class AITone { auto_, friendly, professional, formal, casual };
enum class AILength { auto_, short_, medium, detailed };

// The name written into the style tag: "auto", "friendly", "short" and so on.
QString aiToneName(AITone tone);
QString aiLengthName(AILength length);
std::optional<AITone> aiToneFromName(const QString& name);
std::optional<AILength> aiLengthFromName(const QString& name);
// The instruction phrase of the style line; empty for auto.
QString aiTonePhrase(AITone tone);
QString aiLengthPhrase(AILength length);

// The default tone and length of AI replies, carried as a tagged two-line
// block at the end of the system prompt.
struct AIResponseStyle {
    AITone tone = AITone::auto_;
    AILength length = AILength::auto_;

    struct Changes {
        std::optional<AITone> tone = std::nullopt;
        std::optional<AILength> length = std::nullopt;
    };
    AIResponseStyle copyWith(const Changes& changes) const;

    // The prompt without its block, then this style's block; the automatic
    // style only removes the block.
    QString applyTo(const QString& prompt) const;
    // Auto for what the block does not name exactly.
    static AIResponseStyle parse(const QString& prompt);
    // Only a block that ends the prompt is removed; the rest loses its
    // trailing white space.
    static QString strip(const QString& prompt);

    bool operator==(const AIResponseStyle&) const = default;
};

size_t qHash(const AIResponseStyle& style, size_t seed = 0) noexcept;

} // namespace tessaly::core
