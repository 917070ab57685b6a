#include "features/auth/logic/sso_callback_controller.h"

#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/web_frame_providers.h"
#include "core/services/guarded_zone.h"
#include "features/auth/logic/desktop_sso_session.h"
#include "platform/http/loopback_host.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace tessaly::features::auth {

SsoCallbackController::SsoCallbackController(QObject* parent)
    : QObject(parent), account_(new SsoAccountQuestion(this))
{
    connect(account_, &SsoAccountQuestion::changed, this, &SsoCallbackController::stateChanged);
}

void SsoCallbackController::setHomeserverUrl(const QString& url)
{
    if (url == homeserverUrl_)
        return;
    homeserverUrl_ = url;
    Q_EMIT homeserverUrlChanged();
}

void SsoCallbackController::setLoginToken(const QString& token)
{
    if (token == loginToken_)
        return;
    loginToken_ = token;
    Q_EMIT loginTokenChanged();
}

bool SsoCallbackController::isAcceptedHomeserver(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QStringLiteral("https")
        || (scheme == QStringLiteral("http") && platform::http::isLoopbackHost(address));
}

void SsoCallbackController::begin()
{
    activeHomeserver_ = homeserverUrl_;
    Q_EMIT stateChanged();
    if (!loginToken_.isEmpty())
        core::spawn(_processLogin(loginToken_));
}

void SsoCallbackController::submit(const QString& text)
{
    const QString token = text.trimmed();
    if (token.isEmpty() || processing_)
        return;
    core::spawn(_processLogin(token));
}

QCoro::Task<void> SsoCallbackController::_processLogin(QString token)
{
    processing_ = true;
    error_.reset();
    Q_EMIT stateChanged();
    QPointer<SsoCallbackController> self(this);
    const QString homeserver = activeHomeserver_;
    std::optional<QString> failure;
    try {
        // A link can name any server; the token goes only to one reached safely.
        if (!isAcceptedHomeserver(homeserver))
            throw std::invalid_argument("Máy chủ phải dùng https.");
        auto* providers = platform::viewProviders();
        if (!providers)
            throw std::logic_error("Ứng dụng chưa sẵn sàng.");
        auto& notifier = providers->read(core::matrixAuthProvider);
        const bool done = co_await notifier.loginWithToken(homeserver, token.trimmed(), account_->confirmation());
        if (!self)
            co_return;
        if (done) {
            refreshProvidersForNewSession(*providers);
            core::showAllChatsWithoutRoom(*providers);
            Q_EMIT signedIn();
            co_return;
        }
        const auto error = notifier.value().error;
        showError(error.value_or(QStringLiteral("Đăng nhập SSO không thành công. Token có thể đã hết hạn.")));
        co_return;
    } catch (const std::exception&) {
        failure = QStringLiteral("Lỗi xác thực SSO (") + homeserver + QStringLiteral("): ") +
                  widgets::shownError(std::current_exception());
    }
    if (self && failure)
        showError(*failure);
}

void SsoCallbackController::showError(QString text)
{
    processing_ = false;
    error_ = std::move(text);
    Q_EMIT stateChanged();
}

} // namespace tessaly::features::auth
