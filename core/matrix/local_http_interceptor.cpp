/*
 * Wraps another HttpTransport and applies this client's rules to a request on its way out and to
 * its result. send first lets the verification and key-upload guards refuse, then moves loopback
 * https to http, sets a time-out and hands over to dispatch, which puts room and session backup
 * reads through limiter_. The outcome goes to answered or failed, which inform the guards and
 * write the log, before the caller gets the response or the original exception. After close, owned
 * backup reads and key uploads are refused.
 */
#include "core/matrix/local_http_interceptor.h"

#include "core/matrix/backup_request_outcome.h"
#include "core/matrix/verification_send_guard.h"
#include "core/services/app_log_service.h"
#include "core/services/chat_interaction_perf_probe.h"
#include "core/utils/error_type_name.h"
#include "core/utils/secret_redactor.h"
#include "platform/http/http_error.h"
#include "platform/http/loopback_host.h"

#include <QStringDecoder>
#include <QUrlQuery>
#include <algorithm>
#include <array>

namespace tessaly::core {

using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using namespace std::chrono_literals;

namespace {

// Compared with lower-cased text, so an entry with a capital letter would not match.
constexpr std::array transientMarkers{
    "connection abort", "connection closed", "connection reset", "connection terminated", "connection refused",
    "software caused connection", "network is unreachable", "failed host lookup", "timeoutexception", "timed out",
    "operation cancelled", "broken pipe", "request aborted", "requestabortedexception", "device is offline",
    "failed to fetch", "networkerror when attempting to fetch", "load failed", "xmlhttprequest error",
};

constexpr qint64 backupLogWindowMs = 5000;
constexpr int backupLogFirstLines = 5;
constexpr int backupLogEvery = 50;

// The zone values the caller had when the request started, current again
// for the steps after the answer.
class CallScope {
public:
    CallScope(std::shared_ptr<BackupRequestOutcome> outcome, std::shared_ptr<VerificationSendBinding> binding)
        : outcome_(std::move(outcome)), binding_(std::move(binding))
    {
    }

private:
    BackupRequestOutcome::Zone::Scope outcome_;
    VerificationSendGuard::Zone::Scope binding_;
};

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts when its result becomes a QString, so hasError has an answer after this
    // line and not before. Stateless makes a sequence cut off at the end an error too.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

struct FailureFacts {
    QString text;
    bool transient = false;
    bool cancelled = false;
};

FailureFacts factsOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), LocalHttpInterceptor::isTransientNetworkFailure(e),
                LocalHttpInterceptor::isCancelledByCaller(e)};
    } catch (...) {
        return {QStringLiteral("unknown error"), false};
    }
}

// Host and path without the query; the path is masked like any URL we log.
QString loggedTarget(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return url.host() + (path.isEmpty() ? QString() : redactUrl(path));
}

} // namespace

// What the log and the guards need after the answer, kept apart because send moves the request
// into dispatch.
struct LocalHttpInterceptor::Call {
    QByteArray method;
    QUrl url;
    std::optional<QString> backupKind;
    bool keyUpload = false;
    std::shared_ptr<BackupRequestOutcome> outcome;
    std::shared_ptr<VerificationSendBinding> binding;
    QElapsedTimer clock;
};

// The session check is copied for isCurrentSession_ and then moved into cooldown_. Members
// initialize in the order the class declares them, so isCurrentSession_ has to stand before
// cooldown_ there.
LocalHttpInterceptor::LocalHttpInterceptor(std::shared_ptr<platform::http::HttpTransport> inner,
                                           SessionCheck isCurrentSession, TrustedHomeserver trustedHomeserver,
                                           std::shared_ptr<GuardClock> clock)
    : inner_(std::move(inner)), isCurrentSession_(isCurrentSession),
      cooldown_(std::move(isCurrentSession), std::move(trustedHomeserver), clock), limiter_(clock)
{
}

QCoro::Task<HttpResponse> LocalHttpInterceptor::send(HttpRequest request)
{
    Call call;
    // Read before the first co_await, as another caller's values may be current when this
    // coroutine resumes.
    call.outcome = BackupRequestOutcome::Zone::current();
    call.binding = VerificationSendGuard::Zone::current();

    const QString path = request.url.path(QUrl::FullyEncoded);
    if (!request.body.isEmpty() && VerificationSendGuard::requiresCheck(path)) {
        // A body that is not valid UTF-8 cannot be examined and is refused like one the guard
        // rejects.
        const std::optional<QString> body = strictUtf8(request.body);
        if (!body || !VerificationSendGuard::allows(path, *body)) {
            AppLogService::warn(QStringLiteral("VERIFY_SEND_REJECTED: empty encrypted recipient"), QStringLiteral("E2EE"));
            throw VerificationSendRejected();
        }
    }
    // Must precede the scheme change below: matches compares origins with the port filled in, and
    // https on localhost (443) rewritten to http (80) would no longer equal an https homeserver. A
    // refusal by check leaves send at once, without passing through failed.
    call.keyUpload = cooldown_.matches(request);
    if (call.keyUpload)
        cooldown_.check();
    call.backupKind = ChatInteractionPerfProbe::backupKind(request.method, request.url);

    if (request.url.scheme() == QStringLiteral("https") && platform::http::isLoopbackHost(request.url)) {
        if (call.keyUpload)
            AppLogService::http(QStringLiteral("Key upload local protocol rewrite"));
        else if (call.backupKind)
            AppLogService::http(QStringLiteral("Backup GET local protocol rewrite kind=") + *call.backupKind);
        else
            AppLogService::http(QStringLiteral("🛡️ Hạ cấp giao thức sang HTTP cho local host: ")
                                + redactUrl(request.url.toString(QUrl::FullyEncoded)));
        // An explicit port stays: 8448 is still 8448, while a URL without one moves from 443 to
        // 80.
        request.url.setScheme(QStringLiteral("http"));
    }
    // Replaces any time-out the caller set.
    request.timeout = resolveRequestTimeout(request.url, request.method);
    call.method = request.method;
    call.url = request.url;
    call.clock.start();
    const bool ownedBackup = call.backupKind == QStringLiteral("room") || call.backupKind == QStringLiteral("session");

    std::optional<HttpResponse> response;
    std::optional<int> errorStatus;
    QByteArray errorBody;
    std::exception_ptr failure;
    // The outcome is just collected inside the try; answered and failed run after it, so an
    // exception of theirs is not taken for a send failure.
    try {
        HttpResponse answer = co_await dispatch(std::move(request), ownedBackup);
        response = std::move(answer);
    } catch (const HttpError& error) {
        failure = std::current_exception();
        // A non-2xx status is still an answer of the server.
        if (error.kind() == HttpError::Kind::Status) {
            errorStatus = error.status();
            errorBody = error.body();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (response)
        answered(call, response->status, response->body);
    else if (errorStatus)
        answered(call, *errorStatus, errorBody);
    else
        failed(call, failure);
    // The guards saw a status error as an answer, but the caller still gets the transport's own
    // exception.
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*response);
}

void LocalHttpInterceptor::close()
{
    // Set before the inner transport closes, so failures that closing sets off find closed_ true
    // and are not reported as an outage.
    closed_ = true;
    cooldown_.close();
    inner_->close();
}

QCoro::Task<HttpResponse> LocalHttpInterceptor::dispatch(HttpRequest request, bool ownedBackup)
{
    if (!ownedBackup) {
        // Holds its own reference, so the transport lives until the answer is in.
        const std::shared_ptr<platform::http::HttpTransport> inner = inner_;
        co_return co_await inner->send(std::move(request));
    }
    requireActiveOwner();
    // The limiter may run this later, so it carries a copy of the request; this is captured as a
    // plain pointer, so the interceptor must still exist when the slot comes.
    BackupRequestLimiter::Dispatch owned = [this, request] { return dispatchOwned(request); };
    co_return co_await limiter_.send(std::move(owned));
}

QCoro::Task<HttpResponse> LocalHttpInterceptor::dispatchOwned(HttpRequest request)
{
    // The owner may have gone while the request waited for a slot.
    requireActiveOwner();
    const std::shared_ptr<platform::http::HttpTransport> inner = inner_;
    co_return co_await inner->send(std::move(request));
}

void LocalHttpInterceptor::requireActiveOwner() const
{
    // Without a session check, only close makes the owner inactive.
    if (closed_ || (isCurrentSession_ && !isCurrentSession_()))
        throw BackupOwnerInactive();
}

void LocalHttpInterceptor::answered(const Call& call, int status, const QByteArray& body)
{
    const CallScope scope(call.outcome, call.binding);
    if (call.backupKind)
        BackupRequestOutcome::status(HttpRequest{call.method, call.url}, status);
    if (call.keyUpload)
        cooldown_.observe(status, body);
    VerificationSendGuard::accepted(call.url.path(QUrl::FullyEncoded), status);
    const QString elapsed = QString::number(call.clock.elapsed());
    // Any status, 500 included, proves that the server was reached.
    AppLogService::reportNetworkRecovered();

    const QString statusText = QString::number(status);
    const QString standard = QStringLiteral("HTTP ") + statusText + QStringLiteral(" (") + elapsed
        + QStringLiteral("ms): ") + QString::fromLatin1(call.method) + u' ' + loggedTarget(call.url);
    if (call.backupKind) {
        // These lines name the kind but no URL, and takesBackupLogLine thins them out, 5xx answers
        // included.
        if (takesBackupLogLine())
            AppLogService::http(QStringLiteral("Backup GET kind=") + *call.backupKind + QStringLiteral(" status=")
                                + statusText + QStringLiteral(" header_wait_ms=") + elapsed);
    } else if (status >= 500) {
        AppLogService::error(standard, std::nullopt, std::nullopt, QStringLiteral("HTTP"));
    } else if (status < 400 && call.url.path().contains(QStringLiteral("_matrix/client/v3/sync"))) {
        AppLogService::matrix(QStringLiteral("Sync poll hoàn tất -> HTTP ") + statusText + QStringLiteral(" (")
                              + elapsed + QStringLiteral("ms)"));
    } else if (status < 400) {
        AppLogService::http(standard);
    } else {
        AppLogService::warn(standard, QStringLiteral("HTTP"));
    }
}

void LocalHttpInterceptor::failed(const Call& call, const std::exception_ptr& error)
{
    const CallScope scope(call.outcome, call.binding);
    if (call.backupKind)
        BackupRequestOutcome::failed();
    const FailureFacts facts = factsOf(error);
    // A cancellation also counts as transient, so it has to be sorted out first; the backup
    // outcome was recorded above all the same.
    if (facts.cancelled)
        return;
    const QString method = QString::fromLatin1(call.method);
    if (call.keyUpload) {
        AppLogService::error(QStringLiteral("Key upload send_failed kind=keysUpload error_type=") + errorTypeName(error),
                             std::nullopt, std::nullopt, QStringLiteral("HTTP"));
    } else if (call.backupKind) {
        AppLogService::warn(QStringLiteral("Backup GET kind=") + *call.backupKind + QStringLiteral(" send_failed"),
                            QStringLiteral("HTTP"));
    } else if (isExpectedDiscoveryProbe(call.url)) {
        AppLogService::info(QStringLiteral("Không có .well-known trên ") + call.url.host()
                                + QStringLiteral(" — dùng endpoint máy chủ trực tiếp theo đặc tả Matrix."),
                            QStringLiteral("HTTP"));
    } else if (!closed_ && facts.transient) {
        // After close the failure is the closed client refusing, not an outage.
        AppLogService::reportNetworkFailure(facts.text, QStringLiteral("HTTP"),
                                            method + u' ' + loggedTarget(call.url));
    } else {
        AppLogService::error(QStringLiteral("Lỗi gửi HTTP: ") + method + u' '
                                 + redactUrl(call.url.toString(QUrl::FullyEncoded)),
                             facts.text, std::nullopt, QStringLiteral("HTTP"));
    }
}

bool LocalHttpInterceptor::takesBackupLogLine()
{
    // A window opens with the first answer that comes 5 seconds or more after the last one opened.
    // 120 answers in one window give seven lines: 1 to 5, 50 and 100.
    if (!backupLogWindow_.isValid() || backupLogWindow_.elapsed() >= backupLogWindowMs) {
        backupLogWindow_.start();
        backupLogCount_ = 0;
    }
    ++backupLogCount_;
    return backupLogCount_ <= backupLogFirstLines || backupLogCount_ % backupLogEvery == 0;
}

std::chrono::milliseconds LocalHttpInterceptor::resolveRequestTimeout(const QUrl& url, const QByteArray& method)
{
    const QString path = url.path(QUrl::FullyEncoded);
    const QUrlQuery query(url);
    if (path.contains(QStringLiteral("/_matrix/")) && path.endsWith(QStringLiteral("/sync"))) {
        // Without since the server sends a full initial sync, hence the long limit.
        if (!query.hasQueryItem(QStringLiteral("since")))
            return 180s;
        bool isNumber = false;
        const qint64 poll = query.queryItemValue(QStringLiteral("timeout")).toLongLong(&isNumber);
        // The inner clamp only keeps the sum from overflowing.
        const qint64 wait = std::clamp<qint64>(isNumber ? poll : 30000, 0, 3'600'000) + 15000;
        // The limit is the server's poll time plus 15 seconds: 30000 gives 45000, 0 gives 15000
        // raised to 20000, and 60000 gives 75000 cut to 65000. A missing or unreadable value
        // counts as 30000.
        return std::chrono::milliseconds(std::clamp<qint64>(wait, 20000, 65000));
    }
    if (path.contains(QStringLiteral("/_matrix/media/")) || path.contains(QStringLiteral("/_matrix/client/v1/media/")))
        return 90s;
    const QString keysPath = QStringLiteral("/room_keys/keys");
    const qsizetype keys = path.indexOf(keysPath);
    if (method == "GET" && keys >= 0 && path.contains(QStringLiteral("/_matrix/client/"))) {
        // The segments after the prefix tell the size of the download: none is the whole backup,
        // one is a room, and two, a single session, drop to the default 18 seconds. The encoded
        // path keeps a %2F inside an id from counting as a separator.
        const qsizetype segments = path.mid(keys + keysPath.size()).split(u'/', Qt::SkipEmptyParts).size();
        if (segments == 0)
            return 120s;
        if (segments == 1)
            return 45s;
    }
    // Typing, receipts and presence go stale quickly, so they are given up early.
    if (path.contains(QStringLiteral("/typing/")) || path.endsWith(QStringLiteral("/read_markers"))
        || path.contains(QStringLiteral("/receipt/")) || path.contains(QStringLiteral("/presence/")))
        return 8s;
    return 18s;
}

bool LocalHttpInterceptor::isExpectedDiscoveryProbe(const QUrl& url)
{
    return url.path().contains(QStringLiteral("/.well-known/matrix/"));
}

bool LocalHttpInterceptor::isTransientNetworkFailure(const std::exception& error)
{
    // Our client's own kinds say it directly; its texts come from Qt and
    // word the same failures differently.
    if (const auto* http = dynamic_cast<const HttpError*>(&error); http && http->kind() != HttpError::Kind::Status)
        return true;
    // Status errors and exceptions of other types are judged by their text.
    return isTransientNetworkFailure(QString::fromUtf8(error.what()));
}

bool LocalHttpInterceptor::isCancelledByCaller(const std::exception& error)
{
    const auto* http = dynamic_cast<const HttpError*>(&error);
    return http && http->kind() == HttpError::Kind::Cancelled;
}

bool LocalHttpInterceptor::isTransientNetworkFailure(const QString& errorText)
{
    const QString text = errorText.toLower();
    // A marker may stand anywhere in the text: "SocketException: Connection reset by peer" matches
    // through "connection reset".
    return std::any_of(transientMarkers.begin(), transientMarkers.end(),
                       [&text](const char* marker) { return text.contains(QLatin1String(marker)); });
}

} // namespace tessaly::core
