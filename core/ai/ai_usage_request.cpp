/*
 * Turns one AI request into one usage event. The constructor draws the model, the prompt size and
 * the keys to redact from the request while it is still intact. Then either failedToSend() ends
 * it, or responded() opens the collector that received() fills and finishOnce() reads, so
 * responded() has to come before those two. Both endings meet in finish(), which prefers the
 * provider's token counts over estimates and hands the event to the usage service.
 */
#include "core/ai/ai_usage_request.h"

#include "core/ai/ai_http_client.h"
#include "core/ai/ai_request_error.h"
#include "core/ai/ai_usage_service.h"
#include "core/services/guarded_zone.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <utility>

namespace tessaly::core {
namespace {

// Header names are compared without case, as HTTP treats them; the first match wins, and a header
// with an empty value still counts as found.
std::optional<QByteArray> headerOf(const AiHttpRequest& request, const QByteArray& name)
{
    for (const auto& [headerName, value] : request.headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The keys a request sends in its headers or its "key" query parameter, in
// every form in which an error text may repeat them.
QStringList secretsOf(const AiHttpRequest& request)
{
    QStringList secrets;
    auto add = [&secrets](const QString& secret) {
        // An empty entry would match at every position when snippet() replaces the secrets, so it
        // is left out.
        const QString trimmed = secret.trimmed();
        if (!trimmed.isEmpty() && !secrets.contains(trimmed))
            secrets.append(trimmed);
    };
    for (const char* name : {"Authorization", "x-api-key", "x-goog-api-key"}) {
        if (const std::optional<QByteArray> value = headerOf(request, name)) {
            const QString text = QString::fromUtf8(*value);
            // A header value "Bearer abc" yields both the whole text and "abc", since an error may
            // quote either.
            add(text);
            if (text.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive))
                add(text.mid(7));
        }
    }
    const QUrlQuery query(request.url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("key")) {
            add(value);
            add(QString::fromLatin1(QUrl::toPercentEncoding(value)));
        }
    }
    // Longest first, so a key inside its "Bearer" header is not cut in two.
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return secrets;
}

// Empty when the request is no multipart form or names no boundary, which the constructor takes as
// the sign to read the body as plain text.
QByteArray multipartBoundary(const AiHttpRequest& request)
{
    const QByteArray type = headerOf(request, "Content-Type").value_or(QByteArray());
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    static const QRegularExpression boundary(QStringLiteral(R"re(;\s*boundary="?([^";]+)"?)re"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = boundary.match(QString::fromLatin1(type));
    return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

// The value of one text field of a multipart form; empty when it has none.
QString multipartField(const QByteArray& body, const QByteArray& boundary, const QString& name)
{
    // The semicolon before name keeps filename="model" from matching, and multiline mode lets ^
    // match at any header line of the part.
    const QRegularExpression disposition(QStringLiteral(R"re(^content-disposition:[^\r\n]*;\s*name="%1")re")
                                             .arg(QRegularExpression::escape(name)),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::MultilineOption);
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype partStart = at + delimiter.size();
        const qsizetype next = body.indexOf(delimiter, partStart);
        // Two dashes right after the delimiter mark the closing one; a part with no delimiter
        // after it is not read either.
        if (next < 0 || body.mid(partStart, 2) == "--")
            break;
        const QByteArray part = body.mid(partStart, next - partStart);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        if (headEnd >= 0 && disposition.match(QString::fromLatin1(part.left(headEnd))).hasMatch()) {
            QByteArray value = part.mid(headEnd + 4);
            // The line break before the next delimiter belongs to the delimiter, so "abc\r\n"
            // gives "abc".
            if (value.endsWith("\r\n"))
                value.chop(2);
            return QString::fromUtf8(value);
        }
        at = next;
    }
    return {};
}

// Estimates tokens at four characters each, with any remainder as one more: 0 gives 0, 4 gives 1
// and 5 gives 2.
qint64 quarterRoundedUp(qint64 chars)
{
    return (chars + 3) / 4;
}

} // namespace

// clock_ is declared before startedAt_, so it is ready when called here; the clock parameter has
// been moved from by then.
AIUsageRequest::AIUsageRequest(const AiHttpRequest& request, QString userId, AIFeature feature,
                               AIUsageService& usageService, AIUsageRecordingClient::Clock clock)
    : userId_(std::move(userId)), feature_(feature), usageService_(usageService), clock_(std::move(clock)),
      startedAt_(clock_()), provider_(AIUsageRecordingClient::providerIdForUrl(request.url)),
      secrets_(secretsOf(request))
{
    QString prompt;
    if (const QByteArray boundary = multipartBoundary(request); !boundary.isEmpty()) {
        // The attached file is no prompt text.
        model_ = multipartField(request.body, boundary, QStringLiteral("model"));
        prompt = multipartField(request.body, boundary, QStringLiteral("prompt"));
    } else {
        const QString body = QString::fromUtf8(request.body);
        model_ = AIUsageRecordingClient::modelFromRequest(request.url, body);
        // Inline files are cut out because their length would inflate the token estimate.
        prompt = AIUsageRecordingClient::stripBinary(body);
    }
    estimatedInput_ = quarterRoundedUp(prompt.size());
}

void AIUsageRequest::failedToSend(const std::exception_ptr& error)
{
    bool cancelled = false;
    try {
        std::rethrow_exception(error);
    } catch (const AiRequestCancelled&) {
        cancelled = true;
    } catch (...) {
    }
    // A request its caller cancelled before the answer began is no error.
    finish(cancelled ? AIUsageOutcome::cancelled : AIUsageOutcome::error, std::nullopt,
           snippet(describeError(error)), std::nullopt, 0);
}

void AIUsageRequest::responded(int status, const QByteArray& contentType)
{
    status_ = status;
    ok_ = status >= 200 && status < 300;
    collector_.emplace(!contentType.trimmed().toLower().startsWith("image/"));
}

void AIUsageRequest::finishOnce(AIUsageOutcome outcome, const std::optional<QString>& errorText)
{
    if (std::exchange(finished_, true))
        return;
    const QString text = collector_->takeText();
    // A status outside 200 to 299 is an error whatever outcome was passed, with the response text
    // as the snippet if no error text came.
    if (!ok_) {
        finish(AIUsageOutcome::error, status_, snippet(errorText.value_or(text)), std::nullopt, 0);
        return;
    }
    std::optional<QString> errorSnippet;
    if (errorText)
        errorSnippet = snippet(*errorText);
    const qint64 outputChars = collector_->collectsText() ? collector_->contentChars() : collector_->totalBytes();
    finish(outcome, status_, errorSnippet, AIUsageRecordingClient::parseUsage(text), outputChars);
}

void AIUsageRequest::finish(AIUsageOutcome outcome, std::optional<int> statusCode, std::optional<QString> errorSnippet,
                            std::optional<AIUsageNumbers> usage, qint64 outputChars)
{
    // One positive count is enough for the event to count as reported; the other is then still
    // estimated. With input 0 and output 40, the event gets estimatedInput_ as input, 40 as output
    // and estimated = false.
    const bool reported = usage && (usage->input > 0 || usage->output > 0);
    AIUsageEvent event{.at = startedAt_,
                       .provider = provider_,
                       .model = model_,
                       .feature = feature_,
                       .outcome = outcome,
                       .inputTokens = reported && usage->input > 0 ? usage->input : estimatedInput_,
                       .outputTokens = reported && usage->output > 0 ? usage->output : quarterRoundedUp(outputChars),
                       .estimated = !reported,
                       .latencyMs = startedAt_.msecsTo(clock_()),
                       .statusCode = statusCode,
                       .errorSnippet = std::move(errorSnippet)};
    // The task takes its own copies of the user and the event, so this object may be destroyed
    // before the write is done.
    spawn(usageService_.record(userId_, std::move(event)));
}

QString AIUsageRequest::snippet(const QString& text) const
{
    // Secrets are replaced before the cut; otherwise one crossing the 160-character limit would
    // leave its first part unrecognised in the text.
    QString scrubbed = text;
    for (const QString& secret : secrets_)
        scrubbed.replace(secret, QStringLiteral("<redacted>"));
    scrubbed = scrubbed.trimmed();
    if (scrubbed.size() <= kSnippetLength)
        return scrubbed;
    return scrubbed.left(kSnippetLength) + QChar(0x2026);
}

} // namespace tessaly::core
