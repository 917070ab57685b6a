#include "features/auth/logic/desktop_sso_loopback.h"

#include "core/services/guarded_zone.h"
#include "platform/http/loopback_http_listener.h"

#include <QCoroSignal>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

namespace tessaly::features::auth {
namespace {

using platform::http::LoopbackHttpExchange;

const QString kCallbackPath = QStringLiteral("/sso-callback");

QByteArray page(const QString& heading, const QString& paragraph)
{
    return (QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Tessaly@Orvex</title>"
                           "</head><body style=\"font-family:system-ui,sans-serif;max-width:32rem;margin:15vh auto;"
                           "padding:0 1.5rem;line-height:1.6\"><h1 style=\"font-size:1.4rem\">")
            + heading + QStringLiteral("</h1><p>") + paragraph + QStringLiteral("</p></body></html>"))
        .toUtf8();
}

const QByteArray& successPage()
{
    static const QByteArray body = page(QStringLiteral("Đăng nhập xong"),
                                        QStringLiteral("Bạn có thể đóng tab này và quay lại ứng dụng Tessaly@Orvex."));
    return body;
}

const QByteArray& failurePage()
{
    static const QByteArray body =
        page(QStringLiteral("Liên kết đăng nhập không hợp lệ"),
             QStringLiteral("Hãy quay lại ứng dụng và bấm Đăng nhập với Orvex SSO để thử lại."));
    return body;
}

} // namespace

const DesktopSsoResult DesktopSsoResult::cancelled{DesktopSsoOutcome::cancelled, std::nullopt};
const DesktopSsoResult DesktopSsoResult::timedOut{DesktopSsoOutcome::timedOut, std::nullopt};
const DesktopSsoResult DesktopSsoResult::browserFailed{DesktopSsoOutcome::browserFailed, std::nullopt};

DesktopSsoLoopback::DesktopSsoLoopback(UrlBuilder urlBuilder, BrowserOpener browserOpener,
                                       std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), urlBuilder_(std::move(urlBuilder)), browserOpener_(std::move(browserOpener)), timeout_(timeout),
      timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { _finish(DesktopSsoResult::timedOut); });
}

DesktopSsoLoopback::~DesktopSsoLoopback() = default;

QCoro::Task<DesktopSsoResult> DesktopSsoLoopback::start()
{
    if (std::exchange(started_, true))
        throw std::logic_error("DesktopSsoLoopback runs a single flow; create a new instance to retry.");
    state_ = _randomState();
    auto* listener = new platform::http::LoopbackHttpListener(this);
    std::optional<QUrl> ssoUrl;
    if (listener->listen()) {
        listener_ = listener;
        callbackUri_ = _loopbackUri(listener->port());
        connect(listener, &platform::http::LoopbackHttpListener::requestReceived, this,
                [this](LoopbackHttpExchange* exchange) { core::spawn(_handle(exchange)); });
        timer_->start(timeout_);
        try {
            const QUrl built = urlBuilder_(*callbackUri_);
            if (built.isValid() && !built.isEmpty())
                ssoUrl = built;
        } catch (const std::exception&) {
        }
    } else {
        delete listener;
    }
    // Nothing would ever call back: the flow ends now instead of waiting out the time-out.
    if (!ssoUrl) {
        _finish(DesktopSsoResult::browserFailed);
    } else {
        ssoUrl_ = ssoUrl;
        const bool opened = co_await _safeOpen(*ssoUrl);
        if (!opened)
            _finish(DesktopSsoResult::browserFailed);
    }
    if (!result_)
        co_await qCoro(this, &DesktopSsoLoopback::finished);
    co_return *result_;
}

void DesktopSsoLoopback::cancel()
{
    _finish(DesktopSsoResult::cancelled);
}

QCoro::Task<bool> DesktopSsoLoopback::reopenBrowser()
{
    if (!callbackUri_ || !ssoUrl_ || handled_)
        co_return false;
    co_return co_await _safeOpen(*ssoUrl_);
}

QString DesktopSsoLoopback::_randomState()
{
    QByteArray bytes(16, Qt::Uninitialized);
    for (auto& byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl DesktopSsoLoopback::_loopbackUri(quint16 port) const
{
    QUrl uri;
    uri.setScheme(QStringLiteral("http"));
    uri.setHost(QStringLiteral("127.0.0.1"));
    uri.setPort(port);
    uri.setPath(kCallbackPath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state_);
    uri.setQuery(query);
    return uri;
}

QCoro::Task<bool> DesktopSsoLoopback::_safeOpen(QUrl url)
{
    try {
        const bool opened = co_await browserOpener_(url);
        co_return opened;
    } catch (...) {
    }
    co_return false;
}

QCoro::Task<void> DesktopSsoLoopback::_handle(LoopbackHttpExchange* exchange)
{
    // Deciding and setting the flag happen without a wait, so of two valid callbacks only the first wins.
    const int status = _validate(*exchange);
    std::optional<QString> token;
    if (status == 200) {
        handled_ = true;
        timer_->stop();
        token = exchange->queryValue(QStringLiteral("loginToken"));
    }
    QPointer<DesktopSsoLoopback> self(this);
    co_await _respond(exchange, status);
    if (self && token)
        _finish(DesktopSsoResult::success(*token));
}

int DesktopSsoLoopback::_validate(const LoopbackHttpExchange& exchange) const
{
    if (handled_)
        return 410;
    if (exchange.path() != kCallbackPath)
        return 404;
    const bool sameState = _sameState(exchange.queryValue(QStringLiteral("state")).value_or(QString()));
    const auto token = exchange.queryValue(QStringLiteral("loginToken"));
    return sameState && token && !token->isEmpty() ? 200 : 400;
}

bool DesktopSsoLoopback::_sameState(const QString& candidate) const
{
    if (candidate.size() != state_.size())
        return false;
    // Every position is compared, so the time does not tell where a difference lies.
    char16_t difference = 0;
    for (qsizetype i = 0; i < state_.size(); ++i)
        difference |= char16_t(candidate[i].unicode() ^ state_[i].unicode());
    return difference == 0;
}

QCoro::Task<void> DesktopSsoLoopback::_respond(LoopbackHttpExchange* exchange, int status)
{
    platform::http::HeaderList headers{{"cache-control", "no-store"}, {"referrer-policy", "no-referrer"}};
    QByteArray contentType("text/html; charset=utf-8");
    QByteArray body = status == 200 ? successPage() : failurePage();
    co_await exchange->respond(status, std::move(contentType), std::move(headers), std::move(body));
}

void DesktopSsoLoopback::_finish(const DesktopSsoResult& result)
{
    if (!started_ || result_ || finished_)
        return;
    finished_ = true;
    handled_ = true;
    timer_->stop();
    callbackUri_.reset();
    if (listener_) {
        // Closed now, deleted later: this may run inside one of the listener's own signals.
        listener_->close();
        listener_->deleteLater();
        listener_ = nullptr;
    }
    result_ = result;
    Q_EMIT finished();
}

} // namespace tessaly::features::auth
