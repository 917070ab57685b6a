/*
 * Turns one AI request about a file into a stream that does nothing until it is read.
 * executeStreaming() only wraps the request. The first next() validates it, builds the messages
 * and opens the client's stream, and later reads pull from that same stream. A failed precondition
 * therefore surfaces from next(), not from executeStreaming(). Each stage leaves a line in the
 * debug console through logDiagnostic().
 */
#include "features/chat/media_ai/media_ai_service.h"

#include "core/utils/debug_console.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/media_ai/media_ai_errors.h"

namespace tessaly::features::chat {
namespace {

bool isQuotaText(const QString& text)
{
    const QString lower = text.toLower();
    return lower.contains(QStringLiteral("quota")) || lower.contains(QStringLiteral("rate limit"))
        || lower.contains(QStringLiteral("429"));
}

// Checks and builds the request on the first read, then forwards the AI
// client's pieces.
class MediaAiAnswer final : public AiTextStream {
public:
    MediaAiAnswer(const MediaAiService& service, MediaAiRequest request)
        : service_(service), request_(std::move(request)), size_(request_.bytes.size())
    {
    }

    QCoro::Task<std::optional<QString>> next() override
    {
        // A stream cancelled before its first read ends here, so nothing is validated or sent.
        if (cancelled_)
            co_return std::nullopt;
        if (!upstream_)
            start();
        // The local copy holds the client's stream for as long as this read is suspended.
        const std::shared_ptr<AiTextStream> upstream = upstream_;
        std::optional<QString> piece;
        std::exception_ptr failure;
        try {
            piece = co_await upstream->next();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            fail(failure);
        // cancel() may run during the wait above, so the flag is read again and an end caused by
        // cancelling is not logged as complete.
        if (!piece && !cancelled_)
            log(QStringLiteral("stream_complete"));
        co_return piece;
    }

    void cancel() override
    {
        cancelled_ = true;
        if (upstream_)
            upstream_->cancel();
    }

private:
    void start()
    {
        // Must run before the bytes are dropped below, because the size check reads them.
        service_.validatePreconditions(request_);
        DirectAIClient* client = DirectAIClient::instance();
        if (!client)
            throw MediaAiUnavailableException();
        log(QStringLiteral("sent_to_ai"));
        const QList<DirectAIMessage> messages = MediaAiService::buildMessages(
            request_.action, request_.bytes, request_.fileName, request_.mimeType, request_.question);
        // The plaintext is not kept once it is handed over.
        request_.bytes = QByteArray();
        const AiCandidateChain chain =
            request_.isEncrypted ? AiCandidateChain::configuredOnly : AiCandidateChain::withBackups;
        upstream_ = client->chatStream(messages, chain);
    }

    // Rethrows the failure to reach its type. An error whose formatted text speaks of a quota
    // becomes MediaAiQuotaException; others keep their original type, and one not derived from
    // std::exception passes the handler by.
    [[noreturn]] void fail(const std::exception_ptr& failure)
    {
        log(QStringLiteral("stream_error"));
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            if (isQuotaText(DirectAIClient::formatErrorFor(error)))
                throw MediaAiQuotaException();
            throw;
        }
    }

    void log(const QString& status) const
    {
        MediaAiService::logDiagnostic(mediaAiActionName(request_.action), size_, request_.mimeType, status);
    }

    // Held by reference, so the service must outlive each stream it hands out.
    const MediaAiService& service_;
    MediaAiRequest request_;
    // The size at the start, kept because start() empties the bytes while later log lines still
    // report it. It is initialised from request_, so it must stay declared after it.
    qint64 size_;
    std::shared_ptr<AiTextStream> upstream_;
    bool cancelled_ = false;
};

} // namespace

MediaAiService::MediaAiService(MediaAiConsentStore& consent) : consent_(consent) {}

MediaAiService& MediaAiService::instance()
{
    static MediaAiService service(MediaAiConsentStore::instance());
    return service;
}

std::shared_ptr<AiTextStream> MediaAiService::executeStreaming(MediaAiRequest request)
{
    return std::make_shared<MediaAiAnswer>(*this, std::move(request));
}

// The first failing check decides the exception: size, then consent, then action. Each one is
// logged before it is thrown.
void MediaAiService::validatePreconditions(const MediaAiRequest& request) const
{
    const qint64 size = request.bytes.size();
    // The limit itself is allowed: 20971520 bytes pass and 20971521 throw.
    if (size > kMaxPayloadBytes) {
        logDiagnostic(QStringLiteral("validate"), size, request.mimeType, QStringLiteral("payload_too_large"));
        throw MediaAiPayloadTooLargeException(kMaxPayloadBytes, size);
    }
    if (!consent_.hasConsent(request.isEncrypted, request.roomId)) {
        logDiagnostic(QStringLiteral("validate"), size, request.mimeType, QStringLiteral("consent_required"));
        throw MediaAiConsentRequiredException();
    }
    const MediaAiInputKind kind = mediaAiInputKind(request.mimeType, request.fileName);
    if (!offeredMediaAiActions(kind).contains(request.action)) {
        logDiagnostic(QStringLiteral("validate"), size, request.mimeType, QStringLiteral("action_not_offered"));
        throw MediaAiActionNotOfferedException();
    }
}

// Writes only these four values, so the file name, room id and question stay out of the console.
// The MIME type is normalised, so " Image/PNG " is written as image/png.
void MediaAiService::logDiagnostic(const QString& action, qint64 size, const QString& mimeType, const QString& status)
{
    QString line = QStringLiteral("[MediaAiService] Action: ");
    line += action;
    line += QStringLiteral(" | MIME: ");
    line += mimeType.trimmed().toLower();
    line += QStringLiteral(" | Size: ");
    line += QString::number(size);
    line += QStringLiteral(" bytes | Status: ");
    line += status;
    core::debugConsole(line);
}

} // namespace tessaly::features::chat
