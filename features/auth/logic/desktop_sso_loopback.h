#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace tessaly::platform::http {
class LoopbackHttpExchange;
class LoopbackHttpListener;
} // namespace tessaly::platform::http

namespace tessaly::features::auth {

enum class DesktopSsoOutcome { success, cancelled, timedOut, browserFailed };

struct DesktopSsoResult {
    DesktopSsoOutcome outcome = DesktopSsoOutcome::cancelled;
    // Present only with success.
    std::optional<QString> loginToken;

    static DesktopSsoResult success(QString token) { return {DesktopSsoOutcome::success, std::move(token)}; }
    static const DesktopSsoResult cancelled;
    static const DesktopSsoResult timedOut;
    static const DesktopSsoResult browserFailed;

    bool operator==(const DesktopSsoResult&) const = default;
};

// Brings a single sign-on result back from the system browser: a one-shot
// listener on the IPv4 loopback whose address, with a random state value,
// is the redirect target of the homeserver's SSO page. One instance runs one
// flow; a retry takes a new instance.
class DesktopSsoLoopback : public QObject {
    Q_OBJECT
public:
    // Turns the callback URI into the URL the browser opens.
    using UrlBuilder = std::function<QUrl(const QUrl& callbackUri)>;
    // Opens a URL in the system browser and answers whether it could.
    using BrowserOpener = std::function<QCoro::Task<bool>(QUrl url)>;

    DesktopSsoLoopback(UrlBuilder urlBuilder, BrowserOpener browserOpener, std::chrono::milliseconds timeout,
                       QObject* parent = nullptr);
    ~DesktopSsoLoopback() override;

    // Completes once, with how the flow ended. A listener that cannot be
    // bound or a URL that cannot be built ends it with browserFailed. A second
    // call fails with std::logic_error.
    QCoro::Task<DesktopSsoResult> start();
    void cancel();
    QCoro::Task<bool> reopenBrowser();

    // Present while the listener is.
    const std::optional<QUrl>& callbackUri() const { return callbackUri_; }

Q_SIGNALS:
    void finished();

private:
    static QString _randomState();
    QUrl _loopbackUri(quint16 port) const;
    QCoro::Task<bool> _safeOpen(QUrl url);
    QCoro::Task<void> _handle(platform::http::LoopbackHttpExchange* exchange);
    int _validate(const platform::http::LoopbackHttpExchange& exchange) const;
    bool _sameState(const QString& candidate) const;
    static QCoro::Task<void> _respond(platform::http::LoopbackHttpExchange* exchange, int status);
    void _finish(const DesktopSsoResult& result);

    UrlBuilder urlBuilder_;
    BrowserOpener browserOpener_;
    std::chrono::milliseconds timeout_;
    platform::http::LoopbackHttpListener* listener_ = nullptr;
    QTimer* timer_ = nullptr;
    QString state_;
    bool started_ = false;
    std::optional<DesktopSsoResult> result_;
    std::optional<QUrl> callbackUri_;
    std::optional<QUrl> ssoUrl_;
    bool handled_ = false;
    bool finished_ = false;
};

} // namespace tessaly::features::auth
