/*
 * Sends a photo and a prompt to the image endpoint of OpenAI or Gemini and returns the edited
 * picture's bytes. edit picks the model and the vendor's path, and turns other standard exceptions
 * into AIImageEditException. The OpenAI path uploads a multipart form and reads a streamed reply,
 * while the Gemini path posts JSON and gets the reply whole. Both hand status and body to the
 * parsers declared beside AIImageEditTarget, which decide whether there is a picture.
 */
#include "features/ai/editor/ai_image_edit_service.h"

#include "core/ai/ai_usage_recording_client.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/direct_ai_client.h"
#include "core/utils/with_timeout.h"

#include <QUuid>
#include <nlohmann/json.hpp>

namespace tessaly::features::ai {
namespace {

using core::AiHttpRequest;

// One text part of a multipart form: delimiter line, header, blank line, value. The closing line
// break belongs to the format, as the next delimiter must start on its own line.
QByteArray formField(const QByteArray& boundary, const char* name, const QString& value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value.toUtf8() +
           "\r\n";
}

AiHttpRequest openAIRequest(const QByteArray& jpeg, const QString& model, const QString& prompt,
                            const AIImageEditTarget& target)
{
    QString base = trimmedBaseUrl(target.baseUrl);
    // A base URL meant for chat is accepted too. The suffix is 17 characters long, so
    // ".../v1/chat/completions" becomes ".../v1" and the request goes to ".../v1/images/edits".
    if (base.endsWith(QLatin1String("/chat/completions")))
        base.chop(17);
    // A random boundary for each request, since the same bytes inside the JPEG would end the image
    // part early. In the body it is prefixed with two dashes; the header carries it without them.
    const QByteArray boundary = "----tessaly" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray body = formField(boundary, "model", model) + formField(boundary, "prompt", prompt) +
                      formField(boundary, "n", QStringLiteral("1")) + formField(boundary, "size", QStringLiteral("auto")) +
                      formField(boundary, "quality", QStringLiteral("medium"));
    // The image comes last, and the two dashes after the final boundary close the form.
    body += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"image.jpg\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" +
            jpeg + "\r\n--" + boundary + "--\r\n";
    AiHttpRequest request;
    request.url = QUrl(base + QStringLiteral("/images/edits"));
    request.headers = {{"Authorization", "Bearer " + target.apiKey.toUtf8()},
                       {"Content-Type", "multipart/form-data; boundary=" + boundary}};
    request.body = std::move(body);
    return request;
}

AiHttpRequest geminiRequest(const QByteArray& jpeg, const QString& model, const QString& prompt,
                            const AIImageEditTarget& target)
{
    // The JSON library makes an object of a brace list whose entries are all pairs led by a
    // string, and an array of others. So "input" is an array of two objects, the text and then the
    // picture as Base64.
    const nlohmann::ordered_json body = {
        {"model", model.toStdString()},
        {"input",
         {{{"type", "text"}, {"text", prompt.toStdString()}},
          {{"type", "image"}, {"mime_type", "image/jpeg"}, {"data", jpeg.toBase64().toStdString()}}}},
    };
    AiHttpRequest request;
    request.url = QUrl(trimmedBaseUrl(target.baseUrl) + QStringLiteral("/interactions"));
    request.headers = {{"Content-Type", "application/json"}, {"x-goog-api-key", target.apiKey.toUtf8()}};
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

// Appends chunks until nextChunk yields none. The response is borrowed and must stay alive
// throughout, while the buffer is co-owned.
QCoro::Task<void> readBody(core::AiStreamedResponse* response, std::chrono::milliseconds limit,
                           std::shared_ptr<QByteArray> into)
{
    while (const std::optional<QByteArray> chunk = co_await response->nextChunk(limit))
        *into += *chunk;
}

} // namespace

AIImageEditService& AIImageEditService::instance()
{
    static AIImageEditService service(std::make_shared<core::AIUsageRecordingClient>());
    return service;
}

AIImageEditService::AIImageEditService(std::shared_ptr<core::AiHttpClient> httpClient)
    : client_(std::make_unique<core::DirectAIClient>(std::move(httpClient)))
{
}

// Defined here because the header only forward-declares DirectAIClient, and unique_ptr needs the
// complete type to delete it.
AIImageEditService::~AIImageEditService() = default;

QCoro::Task<QByteArray> AIImageEditService::edit(QByteArray jpeg, QString model, QString prompt,
                                                 AIImageEditTarget target)
{
    const QString trimmed = model.trimmed();
    // A blank model name means the vendor's default, the first of its suggestions.
    const QString chosen = trimmed.isEmpty() ? vendorDefaultModel(target.vendor) : trimmed;
    try {
        QCoro::Task<QByteArray> editing = core::AIUsageScope::run(core::AIFeature::imageEdit, [&] {
            return target.vendor == AIImageEditVendor::openai ? editOpenAI(jpeg, chosen, prompt, target)
                                                              : editGemini(jpeg, chosen, prompt, target);
        });
        // Awaited inside the try block, so that errors raised while the request runs reach the
        // handlers below.
        co_return co_await std::move(editing);
    } catch (const AIImageEditException&) {
        // Must come before the std::exception handler, which would also match and format a message
        // already meant for the user.
        throw;
    } catch (const std::exception& error) {
        throw AIImageEditException(core::DirectAIClient::formatErrorFor(error));
    }
}

QCoro::Task<QByteArray> AIImageEditService::editOpenAI(QByteArray jpeg, QString model, QString prompt,
                                                       AIImageEditTarget target)
{
    // Set before each send, so a changed requestTimeout applies from the next edit on. It governs
    // the wait for the response head.
    client_->streamOpenTimeout = requestTimeout;
    QCoro::Task<std::unique_ptr<core::AiStreamedResponse>> sending =
        client_->send(openAIRequest(jpeg, model, prompt, target));
    const std::shared_ptr<core::AiStreamedResponse> response = co_await std::move(sending);
    auto body = std::make_shared<QByteArray>();
    // The closure shares ownership of the response and the buffer, because readBody gets the
    // response as a raw pointer. The limit is passed for each chunk here, and again below for the
    // body as a whole.
    std::function<QCoro::Task<void>()> reading = [response, limit = requestTimeout, body] {
        return readBody(response.get(), limit, body);
    };
    co_await core::awaitWithin(std::move(reading), requestTimeout);
    // The status is judged only after the body is read, since an error reply carries its message
    // there.
    co_return parseOpenAIImageResponse(response->status(), *body);
}

QCoro::Task<QByteArray> AIImageEditService::editGemini(QByteArray jpeg, QString model, QString prompt,
                                                       AIImageEditTarget target)
{
    QCoro::Task<core::AiWholeResponse> posting = client_->post(geminiRequest(jpeg, model, prompt, target), requestTimeout);
    const core::AiWholeResponse response = co_await std::move(posting);
    co_return parseGeminiImageResponse(response.status, response.body);
}

} // namespace tessaly::features::ai
