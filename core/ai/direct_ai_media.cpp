/*
 * Fetches pictures and speech over the client's post() and reports failure as an empty result
 * instead of a throw. generateIllustrationBytes() ties the picture sources together: first the
 * configured images endpoint, then the public service, then a poster drawn locally, so it needs no
 * network to end with an image. The helpers above the methods build requests and check answers;
 * those that throw rely on the try block of the calling method. Apart from the prompt rewrite,
 * which goes through chat(), the requests here are sent once, without a candidate chain.
 */
#include "core/ai/direct_ai_client.h"

#include "core/ai/ai_answer_body.h"
#include "core/ai/ai_endpoint_settings.h"
#include "core/ai/ai_image_bytes.h"
#include "core/ai/ai_studio_poster.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <chrono>
#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;

// Each limit covers one exchange up to the last byte of the body, except kIllustrationPromptLimit,
// which covers a whole chat() call with its fallbacks.
constexpr auto kImageLimit = 120s;
constexpr auto kImageDownloadLimit = 30s;
constexpr auto kIllustrationPromptLimit = 20s;
constexpr auto kIllustrationServiceLimit = 15s;
constexpr auto kSpeechLimit = 45s;
// Smaller bodies are error pages or placeholders, not pictures or speech.
constexpr qsizetype kLeastImageBytes = 2048;
// Both size bounds are exclusive where they are tested: a body of exactly 256 bytes is still
// refused as speech.
constexpr qsizetype kLeastSpeechBytes = 256;

// Joins base and path as they are, adding no slash, so a path must begin with one. The base is
// trimmed because a stray blank around it would end up inside the address.
AiHttpRequest providerPost(const AIEndpoint& endpoint, const QString& path, const nlohmann::ordered_json& body)
{
    AiHttpRequest request;
    request.url = QUrl(endpoint.baseUrl.trimmed() + path);
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + endpoint.apiKey.toUtf8()}};
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

// The endpoint is looked up by model, not taken from the configuration as a whole, so an override
// of the model can also change the server and key. Width 1024 and height 768 become the size
// "1024x768".
AiHttpRequest imageRequest(const AIConfig& config, const QString& prompt, const QString& model, int width,
                           int height)
{
    const nlohmann::ordered_json body{{"model", model.toStdString()},
                                      {"prompt", prompt.toStdString()},
                                      {"n", 1},
                                      {"size", std::to_string(width) + "x" + std::to_string(height)},
                                      {"response_format", "b64_json"}};
    return providerPost(config.endpointFor(model), QStringLiteral("/images/generations"), body);
}

AiHttpRequest speechRequest(const AIConfig& config, const QString& text)
{
    const QString model = config.effectiveTtsModel();
    const nlohmann::ordered_json body{{"model", model.toStdString()},
                                      {"input", text.toStdString()},
                                      {"voice", config.effectiveTtsVoice().toStdString()},
                                      {"response_format", "mp3"},
                                      {"speed", 1.0}};
    // As with images, the speech model decides which endpoint and key are used.
    return providerPost(config.endpointFor(model), QStringLiteral("/audio/speech"), body);
}

// Carries no headers, so the provider's key is not sent to the host of a download link or to the
// public illustration service.
AiHttpRequest plainGet(const QUrl& url)
{
    AiHttpRequest request;
    request.url = url;
    request.method = "GET";
    return request;
}

// A model of blanks counts as not given and yields the configured one.
QString imageModelFor(const AIConfig& config, const std::optional<QString>& model)
{
    const QString given = model.value_or(QString()).trimmed();
    return given.isEmpty() ? config.effectiveImageModel() : given;
}

// The first element of "data", or null when the answer has none.
nlohmann::json firstImageOf(const QByteArray& body)
{
    // Throws when the body is not JSON; generateImage() catches that and returns none.
    const nlohmann::json answer = nlohmann::json::parse(strictUtf8(body).toStdString());
    // The order matters: on a const value, operator[] must not be used with a missing key or
    // index, so each test guards the next.
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array() || answer["data"].empty()
        || !answer["data"][0].is_object())
        return nullptr;
    return answer["data"][0];
}

// Needs an object, which firstImageOf() ensures for a result that is not null. A missing or null
// member reads as empty, so the caller can try "b64_json" and then "url" without further checks.
QString stringMember(const nlohmann::json& element, const char* key)
{
    const auto found = element.find(key);
    if (found == element.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

QByteArray strictBase64(const QString& text)
{
    // Without the abort option Qt skips invalid characters and would return damaged bytes as if
    // they had decoded.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error("FormatException: Invalid base64 image data");
    return *decoded;
}

// Both tests are needed: a tiny placeholder can be a valid image, and a long error page can pass
// the size test.
bool isPicture(const QByteArray& bytes)
{
    return bytes.size() > kLeastImageBytes && isValidImageBytes(bytes);
}

// Only web addresses: a provider's answer must not make the app read local files or resources.
bool isWebAddress(const QUrl& url)
{
    // QUrl stores the scheme in lower case, so "HTTPS" passes too. The host test turns away an
    // address that has a scheme but names no server.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

void reportImageStatus(const AiWholeResponse& response)
{
    debugConsole(QStringLiteral("generateImage failed with status ") + QString::number(response.status)
                 + QStringLiteral(": ") + textInDeclaredCharset(response.body, response.contentType));
}

void reportImageError(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("generateImage exception: ") + describeError(error));
}

void reportRefusedAddress(const QString& address)
{
    // Cut to 64 characters because the address comes from the answer and may be very long, as a
    // data URI would be.
    debugConsole(QStringLiteral("generateImage exception: the image address is not a web address: ")
                 + address.left(64));
}

void reportSpeechStatus(const AiWholeResponse& response)
{
    debugConsole(QStringLiteral("generateSpeech failed with status ") + QString::number(response.status)
                 + QStringLiteral(": ") + textInDeclaredCharset(response.body, response.contentType));
}

void reportSpeechError(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("generateSpeech exception: ") + describeError(error));
}

void reportIllustrationError(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("Cloud AI Image fallback to Studio Poster: ") + describeError(error));
}

QList<DirectAIMessage> illustrationPromptMessages(const QString& description)
{
    // The description stays in its own user message, apart from the instructions.
    return {
        DirectAIMessage{.role = QStringLiteral("system"),
                        .content = QStringLiteral(
                            "You are an AI visual prompt engineer. Convert the user request into a vivid, "
                            "professional, family-friendly English image generation prompt (max 30 words). Output "
                            "ONLY the English prompt, no quotes, no explanation.")},
        DirectAIMessage{.role = QStringLiteral("user"), .content = description},
    };
}

// Makes one line of the answer. A reply of "A red fox, a line break and at dawn" in quotes becomes
// A red fox at dawn. A reply of nothing but quotes becomes empty, and the caller then keeps the
// original description.
QString cleanedIllustrationPrompt(const QString& answer)
{
    QString prompt = answer.trimmed();
    prompt.remove(u'"');
    prompt.replace(u'\n', u' ');
    return prompt;
}

// The public service's address for the description; raises when the deployment set none.
QUrl illustrationServiceUrl(const QString& description, int width, int height, qint64 nowMs)
{
    QString base = AIEndpointSettings::textToImageBaseUrl();
    // Removes all trailing slashes, since the path added below starts with its own; a base of
    // slashes alone ends up empty and is treated as not set.
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        throw std::runtime_error("the public text-to-image service is not set");
    // Encodes "/", "?" and "#" as well, so a description containing them stays a single path
    // segment and cannot spill into the query.
    const QByteArray path = QUrl::toPercentEncoding(
        description + QStringLiteral(", modern digital illustration, high quality, vibrant lighting"));
    // The remainder keeps the seed between 0 and 999998 for times after 1970: 1999999 ms gives 1.
    // A later request for the same words thus normally gets a different seed and a different
    // address.
    const QByteArray query = "?width=" + QByteArray::number(width) + "&height=" + QByteArray::number(height)
                             + "&nologo=true&seed=" + QByteArray::number(nowMs % 999999);
    // The parts are already percent-encoded, so they are parsed as encoded; otherwise the escapes
    // could be read wrongly.
    const QUrl url = QUrl::fromEncoded(base.toUtf8() + "/prompt/" + path + query, QUrl::StrictMode);
    if (!isWebAddress(url))
        throw std::runtime_error("the public text-to-image service's address is not a web address");
    return url;
}

// Replaces a blank prompt once, up front, so that the three picture sources work from the same
// subject.
QString illustrationSubject(const QString& prompt)
{
    const QString trimmed = prompt.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Khoảnh khắc làm việc sáng tạo và hiệu quả tại doanh nghiệp") : trimmed;
}

QString cardImageModel()
{
    return QStringLiteral("ag/gemini-3.1-flash-image");
}

} // namespace

QByteArray DirectAIClient::renderStudioPosterPng(int seed, const QString& text, int width, int height)
{
    return drawStudioPosterPng(seed, text, width, height);
}

QCoro::Task<std::optional<QByteArray>> DirectAIClient::generateImage(AIConfig config, QString prompt,
                                                                     std::optional<QString> model, int width,
                                                                     int height)
{
    try {
        // A refused request, an unreadable answer and a timeout all end in none, so callers need
        // no try block around this coroutine.
        const AiWholeResponse response =
            co_await post(imageRequest(config, prompt, imageModelFor(config, model), width, height), kImageLimit);
        if (response.status != 200) {
            reportImageStatus(response);
            co_return std::nullopt;
        }
        const nlohmann::json image = firstImageOf(response.body);
        if (image.is_null())
            co_return std::nullopt;
        const QString inline64 = stringMember(image, "b64_json");
        if (!inline64.isEmpty()) {
            const QByteArray bytes = strictBase64(inline64);
            // Inline data that decodes but is not a picture falls through to the "url" member.
            // Data that fails to decode throws instead and ends the method.
            if (isPicture(bytes))
                co_return bytes;
        }
        const QString address = stringMember(image, "url");
        if (address.isEmpty())
            co_return std::nullopt;
        const QUrl url(address, QUrl::StrictMode);
        // Checked before the request is made, since the address was chosen by the provider and not
        // by the user.
        if (!isWebAddress(url)) {
            reportRefusedAddress(address);
            co_return std::nullopt;
        }
        // A second exchange with its own limit, so the method can take up to 120 + 30 = 150
        // seconds.
        const AiWholeResponse download = co_await post(plainGet(url), kImageDownloadLimit);
        if (download.status == 200 && isPicture(download.body))
            co_return download.body;
    } catch (...) {
        reportImageError(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> DirectAIClient::generateCardImageBytes(QString prompt)
{
    // The configuration serves only to look up the endpoint for the card model here, so a default
    // one is enough and the user's own settings are not needed.
    const std::optional<QByteArray> image = co_await generateImage(AIConfig(), std::move(prompt), cardImageModel());
    if (image && image->size() > kLeastImageBytes)
        co_return image;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> DirectAIClient::fetchThirdPartyIllustration(AIConfig config, QString prompt,
                                                                                   int width, int height)
{
    QString description = prompt.trimmed();
    // Shared with the rewrite, which may finish after the wait has ended and must still have
    // somewhere to write.
    auto answer = std::make_shared<QString>();
    // The rewrite is a nicety: any failure keeps the user's words.
    std::function<QCoro::Task<void>()> rewrite = [this, config, messages = illustrationPromptMessages(description),
                                                  answer]() -> QCoro::Task<void> {
        *answer = co_await chat(config, messages);
    };
    // Has its own try block so that a failed or late rewrite does not stop the download below.
    try {
        co_await awaitWithin(std::move(rewrite), kIllustrationPromptLimit);
        // Read only after the wait succeeded; when the limit runs out, the throw skips this and
        // description keeps the trimmed prompt.
        const QString rewritten = cleanedIllustrationPrompt(*answer);
        if (!rewritten.isEmpty())
            description = rewritten;
    } catch (...) {
    }
    try {
        // Built inside the try because it throws when the service is not set; the caller then gets
        // none and can go on to the poster.
        const QUrl url = illustrationServiceUrl(description, width, height, clock().toMSecsSinceEpoch());
        const AiWholeResponse response = co_await post(plainGet(url), kIllustrationServiceLimit);
        if (response.status == 200 && response.body.size() > kLeastImageBytes)
            co_return response.body;
    } catch (...) {
        reportIllustrationError(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<QByteArray> DirectAIClient::generateIllustrationBytes(AIConfig config, QString prompt, int width,
                                                                  int height, int paletteIndex)
{
    // The sources are tried one after another, so the waits add up: 120 + 30 seconds for the
    // configured endpoint, then 20 + 15 for the public service, at most about 185 seconds before
    // the poster is drawn.
    const QString subject = illustrationSubject(prompt);
    const std::optional<QByteArray> generated = co_await generateImage(config, subject, std::nullopt, width, height);
    if (generated)
        co_return *generated;
    const std::optional<QByteArray> fetched = co_await fetchThirdPartyIllustration(config, subject, width, height);
    if (fetched)
        co_return *fetched;
    // paletteIndex matters only here, as the poster's seed; the two network sources do not receive
    // it.
    co_return renderStudioPosterPng(paletteIndex, subject, width, height);
}

QCoro::Task<std::optional<QByteArray>> DirectAIClient::generateSpeech(AIConfig config, QString text)
{
    const QString spoken = text.trimmed();
    // Blank text ends here, before a request is spent on it.
    if (spoken.isEmpty())
        co_return std::nullopt;
    try {
        const AiWholeResponse response = co_await post(speechRequest(config, spoken), kSpeechLimit);
        if (response.status == 200 && response.body.size() > kLeastSpeechBytes)
            co_return response.body;
        // Also reached by a 200 whose body is too small, so the log can show a failure with status
        // 200.
        reportSpeechStatus(response);
    } catch (...) {
        reportSpeechError(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace tessaly::core
