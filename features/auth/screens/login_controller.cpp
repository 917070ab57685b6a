#include "features/auth/screens/login_controller.h"

#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/session_providers.h"
#include "core/providers/web_frame_providers.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/auth/logic/desktop_sso_session.h"
#include "features/auth/logic/web_pages.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::auth {
namespace {

constexpr qsizetype kMinimumRegistrationPassword = 8;

void setIfChanged(QString& field, const QString& value, bool& changed)
{
    if (field == value)
        return;
    field = value;
    changed = true;
}

} // namespace

LoginController::LoginController(QObject* parent)
    : QObject(parent), providers_(platform::viewProviders()),
      homeserver_(providers_, [this](const QString& message, LoginNoticeLook look) { notify(message, look); }, this)
{
    followAuthState();
}

platform::ProviderContainer& LoginController::providers() const
{
    if (!providers_)
        qFatal("LoginController: the app installs its view providers before views are built");
    return *providers_;
}

void LoginController::followAuthState()
{
    auto& auth = providers().read(core::matrixAuthProvider);
    connect(&auth, &platform::Observable::changed, this, [this, &auth] {
        const core::MatrixAuthState& state = auth.value();
        setBusy(state.isLoading);
        if (state.error)
            notify(*state.error, LoginNoticeLook::error);
    });
    // Invalidated: the next notifier is followed from the next turn on.
    connect(&auth, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, &LoginController::followAuthState, Qt::QueuedConnection);
    });
    setBusy(auth.value().isLoading);
}

void LoginController::setFlag(bool& field, bool value, void (LoginController::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

void LoginController::setAddAccountMode(bool on)
{
    setFlag(addAccountMode_, on, &LoginController::addAccountModeChanged);
}

void LoginController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void LoginController::setLoginTabSelected(bool login)
{
    setFlag(loginTab_, login, &LoginController::formChanged);
}

void LoginController::setPasswordHidden(bool hidden)
{
    setFlag(passwordHidden_, hidden, &LoginController::formChanged);
}

void LoginController::setAdvancedSettingsShown(bool shown)
{
    setFlag(advancedShown_, shown, &LoginController::formChanged);
}

void LoginController::setBusy(bool busy)
{
    setFlag(busy_, busy, &LoginController::busyChanged);
}

void LoginController::notify(const QString& message, LoginNoticeLook look) const
{
    auto* messenger = widgets::SnackBarMessenger::nearest(view_);
    if (!messenger)
        return;
    widgets::SnackBarRequest request{.message = message, .error = look == LoginNoticeLook::error};
    if (look == LoginNoticeLook::success)
        request.background = successColor_;
    else if (look == LoginNoticeLook::primary)
        request.background = primaryColor_;
    messenger->showSnackBar(std::move(request));
}

bool LoginController::validate(const QString& userName, const QString& password)
{
    QString userNameError;
    if (userName.isEmpty())
        userNameError = QStringLiteral("enterUsername");
    QString passwordError;
    if (password.isEmpty())
        passwordError = QStringLiteral("enterPassword");
    else if (!loginTab_ && password.length() < kMinimumRegistrationPassword)
        passwordError = QStringLiteral("passwordTooShort");
    QString homeserverError;
    if (advancedShown_ && homeserver_.text().isEmpty())
        homeserverError = QStringLiteral("enterServerAddress");
    bool changed = false;
    setIfChanged(userNameError_, userNameError, changed);
    setIfChanged(passwordError_, passwordError, changed);
    setIfChanged(homeserverError_, homeserverError, changed);
    if (changed)
        Q_EMIT errorsChanged();
    return userNameError.isEmpty() && passwordError.isEmpty() && homeserverError.isEmpty();
}

void LoginController::submit(const QString& userName, const QString& password)
{
    if (busy_)
        return;
    core::spawn(loginTab_ ? loginPressed(userName, password) : registerPressed(userName, password));
}

QCoro::Task<bool> LoginController::sendForm(QString userName, QString password, AuthRequest request)
{
    if (!validate(userName, password))
        co_return false;
    auto& auth = providers().read(core::matrixAuthProvider);
    const QString homeserver = homeserver_.loginUrl();
    const QString name = userName.trimmed();
    co_return co_await (auth.*request)(homeserver, name, password);
}

QCoro::Task<void> LoginController::loginPressed(QString userName, QString password)
{
    QPointer<LoginController> self(this);
    const bool signedIn = co_await sendForm(userName, password, &core::MatrixAuthNotifier::loginWithPassword);
    if (!signedIn || !self)
        co_return;
    refreshProvidersForNewSession(providers());
    if (addAccountMode_)
        notify(QStringLiteral("Đã thêm tài khoản mới thành công!"), LoginNoticeLook::primary);
    completeAuthenticatedNavigation();
}

QCoro::Task<void> LoginController::registerPressed(QString userName, QString password)
{
    QPointer<LoginController> self(this);
    const bool registered = co_await sendForm(userName, password, &core::MatrixAuthNotifier::registerAccount);
    if (registered && self)
        completeAuthenticatedNavigation();
}

void LoginController::completeAuthenticatedNavigation(const QVariant& popResult)
{
    if (!addAccountMode_)
        core::showAllChatsWithoutRoom(providers());
    if (addAccountMode_ && canPop_)
        Q_EMIT popRequested(popResult);
    else
        Q_EMIT goRequested(QStringLiteral("/"));
}

void LoginController::scheduleSessionCheck()
{
    QMetaObject::invokeMethod(this, [this] { core::spawn(checkExistingSession()); }, Qt::QueuedConnection);
}

QCoro::Task<void> LoginController::checkExistingSession()
{
    QPointer<LoginController> self(this);
    core::MatrixService* service = providers().read(core::matrixServiceProvider).value();
    if (service->currentState() == core::MatrixServiceState::uninitialized) {
        std::optional<QString> failure;
        try {
            co_await service->initialize();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure) {
            core::debugConsole(QStringLiteral("⚠️ Matrix init failed on login screen: ") + *failure);
            co_return;
        }
    }
    if (self && !addAccountMode_ && service->currentState() == core::MatrixServiceState::loggedIn)
        Q_EMIT goRequested(QStringLiteral("/"));
}

void LoginController::goBack()
{
    if (!addAccountMode_)
        Q_EMIT goRequested(QStringLiteral("/onboarding"));
    else if (canPop_)
        Q_EMIT popRequested({});
    else
        Q_EMIT goRequested(QStringLiteral("/"));
}

void LoginController::startSsoLogin()
{
    if (ssoOpen_)
        return;
    ssoBaseUrl_ = loginHomeserverUrl(homeserver_.source());
    ssoIdentityProviderId_ = homeserver_.identityProviderIdFor(ssoBaseUrl_);
    ssoOpen_ = true;
    core::debugConsole(QStringLiteral("🚀 Opening desktop SSO in the system browser for ") + ssoBaseUrl_
                       + QStringLiteral(" (idp: ")
                       + (ssoIdentityProviderId_.isEmpty() ? QStringLiteral("none") : ssoIdentityProviderId_)
                       + QStringLiteral(")"));
    Q_EMIT ssoChanged();
}

void LoginController::finishSsoLogin(const QVariant& result)
{
    if (!ssoOpen_)
        return;
    ssoOpen_ = false;
    Q_EMIT ssoChanged();
    if (result.metaType() != QMetaType::fromType<bool>() || !result.toBool())
        return;
    refreshProvidersForNewSession(providers());
    if (addAccountMode_)
        notify(QStringLiteral("Đã thêm tài khoản mới thành công!"), LoginNoticeLook::primary);
    completeAuthenticatedNavigation(true);
}

void LoginController::openTermsPage() const
{
    openWebPage(QStringLiteral("/terms/"));
}

void LoginController::openPrivacyPage() const
{
    openWebPage(QStringLiteral("/privacy/"));
}

} // namespace tessaly::features::auth
