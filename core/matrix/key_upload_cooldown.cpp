/*
 * Stops key uploads locally after a duplicate one-time key, keeping the end of the pause as a
 * point on a GuardClock. For a request that matches, check has to run before sending and observe
 * after the answer: observe arms the pause, check enforces it and clears it once it is over. Both
 * depend on the session still being current, and close ends that for good.
 */
#include "core/matrix/key_upload_cooldown.h"

#include "core/services/app_log_service.h"
#include "platform/http/http_request.h"
#include "platform/matrix/crypto/bounded_json.h"

#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QByteArray rateLimitBody(KeyUploadBlockKind kind, std::chrono::milliseconds retryAfter)
{
    std::string error = "Local key-upload cooldown: ";
    error += keyUploadBlockKindName(kind).toStdString();
    error += "; root unresolved";
    const Json body{{"errcode", "M_LIMIT_EXCEEDED"}, {"error", error}, {"retry_after_ms", retryAfter.count()}};
    return QByteArray::fromStdString(body.dump());
}

QString origin(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QStringLiteral("https") ? 443 : scheme == QStringLiteral("http") ? 80 : -1;
    return scheme + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(url.port(defaultPort));
}

bool isDuplicateOneTimeKey(const QByteArray& body)
{
    const Json json = platform::matrix::crypto::parseBoundedJson(body.toStdString());
    if (!json.is_object())
        return false;
    const auto errcode = json.find("errcode");
    const auto error = json.find("error");
    if (errcode == json.end() || error == json.end() || !errcode->is_string() || !error->is_string())
        return false;
    const QString text = QString::fromStdString(error->get<std::string>());
    // M_UNKNOWN is a catch-all code, so the text has to match as well, as in "One time key
    // signed_curve25519:AAAAAQ already exists".
    return errcode->get<std::string>() == "M_UNKNOWN" && text.startsWith(QStringLiteral("One time key "))
        && text.contains(QStringLiteral(" already exists"));
}

} // namespace

QString keyUploadBlockKindName(KeyUploadBlockKind kind)
{
    switch (kind) {
    case KeyUploadBlockKind::duplicateOtk: return QStringLiteral("duplicateOtk");
    case KeyUploadBlockKind::inactiveSession: return QStringLiteral("inactiveSession");
    }
    return {};
}

KeyUploadCooldownException::KeyUploadCooldownException(KeyUploadBlockKind kind, std::chrono::milliseconds retryAfter)
    : platform::matrix::MatrixError(platform::matrix::MatrixError::fromResponse(429, rateLimitBody(kind, retryAfter))),
      kind_(kind), retryAfter_(retryAfter)
{
}

KeyUploadCooldown::KeyUploadCooldown(SessionCheck isCurrentSession, TrustedHomeserver trustedHomeserver,
                                     std::shared_ptr<GuardClock> clock)
    : isCurrentSession_(std::move(isCurrentSession)), trustedHomeserver_(std::move(trustedHomeserver)),
      clock_(std::move(clock))
{
}

bool KeyUploadCooldown::isCurrent() const
{
    // Without a session check the session counts as current until close.
    return !closed_ && (!isCurrentSession_ || isCurrentSession_());
}

void KeyUploadCooldown::check()
{
    // Tested before the cooldown, so a stale session is refused even when none is running; zero
    // says there is no wait to sit out.
    if (!isCurrent())
        throw KeyUploadCooldownException(KeyUploadBlockKind::inactiveSession, std::chrono::milliseconds(0));
    if (!cooldownEnd_)
        return;
    const std::chrono::milliseconds now = clock_->elapsed();
    // With the end at 100000 ms and now at 70000, the caller is told to wait 30000; at exactly
    // 100000 the upload passes and the cooldown is cleared.
    if (now < *cooldownEnd_) {
        ++suppressedCount_;
        throw KeyUploadCooldownException(KeyUploadBlockKind::duplicateOtk, *cooldownEnd_ - now);
    }
    AppLogService::warn(QStringLiteral("[KEY-UPLOAD-COOLDOWN] expired classification=duplicateOtk suppressed_count=")
                            + QString::number(suppressedCount_) + QStringLiteral(" root=unresolved"),
                        QStringLiteral("E2EE"));
    cooldownEnd_.reset();
    suppressedCount_ = 0;
}

void KeyUploadCooldown::close()
{
    // isCurrent is false from here on, so check refuses every upload and observe cannot arm again.
    closed_ = true;
    cooldownEnd_.reset();
    suppressedCount_ = 0;
}

bool KeyUploadCooldown::matches(const platform::http::HttpRequest& request) const
{
    // Without a known homeserver nothing matches.
    const std::optional<QUrl> homeserver = trustedHomeserver_ ? trustedHomeserver_() : std::nullopt;
    return homeserver && request.method == "POST" && origin(request.url) == origin(*homeserver)
        && request.url.path(QUrl::FullyEncoded) == QStringLiteral("/_matrix/client/v3/keys/upload");
}

void KeyUploadCooldown::observe(int status, const QByteArray& body)
{
    // The cheap tests come first, so the body is parsed just for a 400 of at most 65536 bytes in a
    // live session.
    if (status != 400 || body.size() > maxClassifiedBody || !isCurrent() || !isDuplicateOneTimeKey(body))
        return;
    const std::chrono::milliseconds now = clock_->elapsed();
    // Uploads sent before the cooldown began may still come back with the same 400.
    if (cooldownEnd_ && now < *cooldownEnd_)
        return;
    cooldownEnd_ = now + cooldown;
    suppressedCount_ = 0;
    AppLogService::warn(QStringLiteral("[KEY-UPLOAD-COOLDOWN] active retry_after_ms=") + QString::number(cooldown.count())
                            + QStringLiteral(" status=400 classification=duplicateOtk root=unresolved"),
                        QStringLiteral("E2EE"));
}

} // namespace tessaly::core
