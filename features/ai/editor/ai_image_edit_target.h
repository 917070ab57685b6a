#pragma once

#include "core/ai/ai_config.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace tessaly::features::ai {

// The edit and caption services' error; its text is the user's message alone.
class AIImageEditException : public std::runtime_error {
public:
    explicit AIImageEditException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class AIImageEditVendor { openai, gemini };

QString vendorDisplayName(AIImageEditVendor vendor);
QString vendorDefaultModel(AIImageEditVendor vendor);
QStringList vendorSuggestedModels(AIImageEditVendor vendor);

// One provider that can edit images with the user's own key.
struct AIImageEditTarget {
    AIImageEditVendor vendor = AIImageEditVendor::openai;
    QString apiKey;
    QString baseUrl;
    QString label;

    // The main entry, then the enabled backups; only OpenAI and Gemini kinds
    // with a key, the first of each vendor and key.
    static QList<AIImageEditTarget> fromConfig(const core::AIConfig& config);

    // The label does not count, so a choice survives a rebuild of the list.
    bool operator==(const AIImageEditTarget& other) const
    {
        return vendor == other.vendor && apiKey == other.apiKey && baseUrl == other.baseUrl;
    }
};

// Trimmed and without trailing slashes.
QString trimmedBaseUrl(const QString& baseUrl);

// The image bytes of an answer, or AIImageEditException with the user's text.
QByteArray parseOpenAIImageResponse(int status, const QByteArray& body);
QByteArray parseGeminiImageResponse(int status, const QByteArray& body);

} // namespace tessaly::features::ai
