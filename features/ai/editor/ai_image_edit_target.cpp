/*
 * Works out which configured providers can edit images and decodes what they answer. fromConfig
 * runs the main entry and the enabled backups through one filter that drops unsupported kinds,
 * blank keys and repeats. The two response parsers share the same steps: parse without throwing,
 * reject a status other than 200, then check the type of each JSON level before reading it. They
 * return decoded image bytes or throw AIImageEditException, so a caller never gets a reply without
 * a picture as a result.
 */
#include "features/ai/editor/ai_image_edit_target.h"

#include <nlohmann/json.hpp>

namespace tessaly::features::ai {
namespace {

using Json = nlohmann::ordered_json;

// An empty result marks a provider without image editing here, and append then skips the entry.
std::optional<AIImageEditVendor> vendorOf(core::AIProvider provider)
{
    switch (provider) {
    case core::AIProvider::openai:
        return AIImageEditVendor::openai;
    case core::AIProvider::gemini:
        return AIImageEditVendor::gemini;
    default:
        return std::nullopt;
    }
}

void append(QList<AIImageEditTarget>& targets, core::AIProvider provider, const QString& apiKey,
            const QString& baseUrl, const QString& label)
{
    const QString key = apiKey.trimmed();
    const std::optional<AIImageEditVendor> vendor = vendorOf(provider);
    if (key.isEmpty() || !vendor)
        return;
    // Vendor and trimmed key identify an entry, so a backup with the same key is dropped even if
    // its base URL differs. As the main entry is added first, it wins over its backups.
    for (const AIImageEditTarget& t : targets)
        if (t.vendor == *vendor && t.apiKey == key)
            return;
    const QString base = baseUrl.trimmed();
    targets.append({*vendor, key, base.isEmpty() ? core::defaultBaseUrl(provider) : base, label});
}

// Not JSON at all counts as no JSON.
Json parsedBody(const QByteArray& body)
{
    // The false turns exceptions off: bad input gives a discarded value, for which is_object is
    // false, so the checks in the parsers fail without a special case.
    return Json::parse(QString::fromUtf8(body).toStdString(), nullptr, false);
}

QByteArray fromBase64(const std::string& text)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(text));
}

// Prefers the provider's own error.message and falls back to the raw body. Status 429 with the
// message "quota" reads "OpenAI (429): quota".
[[noreturn]] void throwStatus(const char* vendor, int status, const QByteArray& body, const Json& json)
{
    QString message = QString::fromUtf8(body);
    // The contains checks must precede the lookups, because operator[] on a const JSON object
    // requires the key to exist.
    if (json.is_object() && json.contains("error") && json["error"].is_object() &&
        json["error"].contains("message")) {
        const Json& m = json["error"]["message"];
        message = QString::fromStdString(m.is_string() ? m.get<std::string>() : m.dump());
    }
    // One arg call fills all three places in a single pass, so a "%1" inside the provider's
    // message stays as it is.
    throw AIImageEditException(QStringLiteral("%1 (%2): %3").arg(QLatin1String(vendor), QString::number(status), message));
}

} // namespace

QString vendorDisplayName(AIImageEditVendor vendor)
{
    return vendor == AIImageEditVendor::openai ? QStringLiteral("OpenAI GPT Image")
                                               : QStringLiteral("Google Gemini (Nano Banana)");
}

// Order matters: vendorDefaultModel takes the first entry, so no list may be empty and a new model
// at the front becomes the default.
QStringList vendorSuggestedModels(AIImageEditVendor vendor)
{
    if (vendor == AIImageEditVendor::openai)
        return {QStringLiteral("gpt-image-2.5-flare"), QStringLiteral("gpt-image-2.5-sunburst"),
                QStringLiteral("gpt-image-2")};
    return {QStringLiteral("gemini-nano-banana-2.1"), QStringLiteral("gemini-3.1-flash-lite-image"),
            QStringLiteral("gemini-3-pro-image")};
}

QString vendorDefaultModel(AIImageEditVendor vendor)
{
    return vendorSuggestedModels(vendor).first();
}

QList<AIImageEditTarget> AIImageEditTarget::fromConfig(const core::AIConfig& config)
{
    QList<AIImageEditTarget> targets;
    append(targets, config.provider, config.apiKey, config.baseUrl,
           core::displayName(config.provider) + QStringLiteral(" (cấu hình chính)"));
    for (const core::AIProviderBackup& backup : config.backups)
        if (backup.isEnabled)
            append(targets, backup.provider, backup.apiKey, backup.baseUrl, backup.name + QStringLiteral(" (dự phòng)"));
    return targets;
}

// Callers append paths that begin with a slash, so ".../v1//" has to become ".../v1" first.
QString trimmedBaseUrl(const QString& baseUrl)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QByteArray parseOpenAIImageResponse(int status, const QByteArray& body)
{
    const Json json = parsedBody(body);
    if (status != 200)
        throwStatus("OpenAI", status, body, json);
    // Only the first entry of "data" is looked at; an empty or non-string picture there ends in
    // the exception below.
    if (json.is_object() && json.contains("data") && json["data"].is_array() && !json["data"].empty()) {
        const Json& first = json["data"][0];
        if (first.is_object() && first.contains("b64_json") && first["b64_json"].is_string() &&
            !first["b64_json"].get<std::string>().empty())
            return fromBase64(first["b64_json"].get<std::string>());
    }
    throw AIImageEditException(QStringLiteral("OpenAI không trả về ảnh."));
}

QByteArray parseGeminiImageResponse(int status, const QByteArray& body)
{
    const Json json = parsedBody(body);
    if (status != 200)
        throwStatus("Gemini", status, body, json);
    QStringList texts;
    const bool hasSteps = json.is_object() && json.contains("steps") && json["steps"].is_array();
    // Without a "steps" array the loop runs over an empty one and the code falls through to the
    // exceptions.
    for (const Json& step : hasSteps ? json["steps"] : Json::array()) {
        if (!step.is_object() || !step.contains("content") || !step["content"].is_array())
            continue;
        for (const Json& content : step["content"]) {
            if (!content.is_object() || !content.contains("type"))
                continue;
            // The first picture ends the search, and text gathered before it is dropped. Comparing
            // a "type" that is not a string just gives false.
            if (content["type"] == "image" && content.contains("data") && content["data"].is_string())
                return fromBase64(content["data"].get<std::string>());
            if (content["type"] == "text" && content.contains("text") && content["text"].is_string())
                texts.append(QString::fromStdString(content["text"].get<std::string>()));
        }
    }
    if (texts.isEmpty())
        throw AIImageEditException(QStringLiteral("Gemini không trả về ảnh."));
    // With no picture, the model's own words are shown to the user, joined by spaces.
    throw AIImageEditException(QStringLiteral("Gemini không trả về ảnh: ") + texts.join(u' ').trimmed());
}

} // namespace tessaly::features::ai
