#include "core/matrix/key_upload_cooldown.h"

#include "core/services/app_log_service.h"
#include "platform/http/http_request.h"

#include <QElapsedTimer>
#include <memory>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

std::string cooldownMessage(KeyUploadBlockKind kind)
{
    return "Local key-upload cooldown: " + keyUploadBlockKindName(kind).toStdString() + "; root unresolved";
}

KeyUploadCooldown::Clock stopwatch()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return std::chrono::milliseconds(timer->elapsed()); };
}

QString origin(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QStringLiteral("https") ? 443 : scheme == QStringLiteral("http") ? 80 : -1;
    return scheme + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(url.port(defaultPort));
}

bool isDuplicateOneTimeKey(const QByteArray& body)
{
    const Json json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!json.is_object())
        return false;
    const auto errcode = json.find("errcode");
    const auto error = json.find("error");
    if (errcode == json.end() || error == json.end() || !errcode->is_string() || !error->is_string())
        return false;
    const QString text = QString::fromStdString(error->get<std::string>());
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
    : std::runtime_error(cooldownMessage(kind)), kind_(kind), retryAfter_(retryAfter)
{
}

Json KeyUploadCooldownException::body() const
{
    Json json = Json::object();
    json["errcode"] = "M_LIMIT_EXCEEDED";
    json["error"] = cooldownMessage(kind_);
    json["retry_after_ms"] = retryAfter_.count();
    return json;
}

KeyUploadCooldown::KeyUploadCooldown(SessionCheck isCurrentSession, TrustedHomeserver trustedHomeserver, Clock clock)
    : isCurrentSession_(std::move(isCurrentSession)), trustedHomeserver_(std::move(trustedHomeserver)),
      clock_(clock ? std::move(clock) : stopwatch())
{
}

bool KeyUploadCooldown::isCurrent() const
{
    return !closed_ && (!isCurrentSession_ || isCurrentSession_());
}

void KeyUploadCooldown::check()
{
    if (!isCurrent())
        throw KeyUploadCooldownException(KeyUploadBlockKind::inactiveSession, std::chrono::milliseconds(0));
    if (!cooldownEnd_)
        return;
    const std::chrono::milliseconds now = clock_();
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
    closed_ = true;
    cooldownEnd_.reset();
    suppressedCount_ = 0;
}

bool KeyUploadCooldown::matches(const platform::http::HttpRequest& request) const
{
    const std::optional<QUrl> homeserver = trustedHomeserver_ ? trustedHomeserver_() : std::nullopt;
    return homeserver && request.method == "POST" && origin(request.url) == origin(*homeserver)
        && request.url.path(QUrl::FullyEncoded) == QStringLiteral("/_matrix/client/v3/keys/upload");
}

void KeyUploadCooldown::observe(int status, const QByteArray& body)
{
    if (status != 400 || body.size() > maxClassifiedBody || !isCurrent() || !isDuplicateOneTimeKey(body))
        return;
    const std::chrono::milliseconds end = clock_() + cooldown;
    if (!cooldownEnd_ || *cooldownEnd_ < end)
        cooldownEnd_ = end;
    suppressedCount_ = 0;
    AppLogService::warn(QStringLiteral("[KEY-UPLOAD-COOLDOWN] active retry_after_ms=") + QString::number(cooldown.count())
                            + QStringLiteral(" status=400 classification=duplicateOtk root=unresolved"),
                        QStringLiteral("E2EE"));
}

} // namespace tessaly::core
