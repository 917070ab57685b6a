/*
 * Drives a password sign-in to a homeserver that is typed or discovered, and opens registration
 * when that server allows it. start() leaves for home when a session exists and otherwise watches
 * the Matrix service for one. discoverNow() stores the address that source() then prefers, and
 * both loginNow() and openRegistrationNow() work from source(). Discovery and the registration
 * check share the busy flag, which stays set while the registration screen is open and is cleared
 * by setNavigationDepth().
 */
#include "features/auth/screens/matrix_login_controller.h"

#include "core/matrix/homeserver_capability_service.h"
#include "core/matrix/homeserver_discovery_notifier.h"
#include "core/matrix/matrix_auth_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/web_frame_providers.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/auth/logic/auth_settings.h"
#include "features/auth/logic/homeserver_address.h"
#include "features/auth/logic/registration_flow_policy.h"
#include "platform/state/view_providers.h"

#include <QPointer>
#include <QRegularExpression>

namespace tessaly::features::auth {

MatrixLoginController::MatrixLoginController(QObject* parent)
    : MatrixLoginController(*platform::viewProviders(), parent)
{
}

MatrixLoginController::MatrixLoginController(platform::ProviderContainer& providers, QObject* parent)
    : AuthFormController(providers, parent)
{
    // The field starts with a full https address; discoverNow() strips the scheme again.
    setHomeserver(QStringLiteral("https://") + AuthSettings::publicMatrixDomain());
}

QString MatrixLoginController::usernameHint()
{
    return QStringLiteral("@user:") + AuthSettings::publicMatrixDomain() + QStringLiteral(" hoặc user");
}

void MatrixLoginController::setNavigationDepth(int depth)
{
    if (depth == navigationDepth_)
        return;
    navigationDepth_ = depth;
    Q_EMIT navigationDepthChanged();
    // Detects that the registration screen was popped. Opened from depth 2, registrationDepth_ is
    // 3: a report of 3 changes nothing, and a later 2 is below it, so the mark and busy are
    // cleared. A repeated 2 before the push has already returned above and is not taken for a pop.
    if (registrationDepth_ && depth < *registrationDepth_) {
        registrationDepth_.reset();
        setBusy(false);
    }
}

void MatrixLoginController::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    Q_EMIT busyChanged();
}

void MatrixLoginController::start()
{
    core::spawn(initializeAndCheckLogin());
}

void MatrixLoginController::discover()
{
    core::spawn(discoverNow());
}

void MatrixLoginController::login(const QString& username, const QString& password)
{
    if (!authLoading())
        core::spawn(loginNow(username, password));
}

void MatrixLoginController::openRegistration()
{
    core::spawn(openRegistrationNow());
}

QCoro::Task<void> MatrixLoginController::initializeAndCheckLogin()
{
    QPointer<MatrixLoginController> self(this);
    auto& service = core::MatrixService::instance();
    // Only an uninitialised service is initialised here; in any other state the method goes
    // straight to the session check.
    if (service.currentState() == core::MatrixServiceState::uninitialized) {
        std::exception_ptr failure;
        try {
            co_await service.initialize();
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // This branch runs before the self check, so it must not touch a member. It also returns
        // before watchingSession_ is set, so a later start() can still subscribe.
        if (failure) {
            core::debugConsole(QStringLiteral("⚠️ Matrix init failed on matrix login screen: ")
                               + core::errorText(failure));
            co_return;
        }
    }
    if (!self)
        co_return;
    if (service.isLoggedIn()) {
        Q_EMIT leaveForHome();
        co_return;
    }
    // exchange() returns the old value, so only the first call to get here connects. A second
    // connection would emit leaveForHome twice for one state change.
    if (std::exchange(watchingSession_, true))
        co_return;
    // Passing this as the context ends the connection with the controller. Both states count as
    // signed in, so leaveForHome can be emitted more than once.
    connect(&service, &core::MatrixService::stateChanged, this, [this](core::MatrixServiceState state) {
        if (state == core::MatrixServiceState::loggedIn || state == core::MatrixServiceState::syncing)
            Q_EMIT leaveForHome();
    });
}

QCoro::Task<void> MatrixLoginController::discoverNow()
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    const QString serverName = homeserver().trimmed().remove(scheme);
    if (serverName.isEmpty())
        co_return;
    setBusy(true);
    QPointer<MatrixLoginController> self(this);
    auto& discovery = providers_.read(core::homeserverDiscoveryProvider);
    const std::optional<core::HomeserverInfo> info = co_await discovery.discover(serverName);
    if (!self)
        co_return;
    // A discovery without a base URL names nothing to sign in to.
    discovered_ = info && !info->baseUrl.isEmpty() ? std::optional(info->baseUrl) : std::nullopt;
    Q_EMIT discoveredChanged();
    setBusy(false);
}

// Sets all three flags before judging them, so the view can mark every empty field at once.
bool MatrixLoginController::validate(const QString& username, const QString& password)
{
    homeserverEmpty_ = homeserver().isEmpty();
    usernameEmpty_ = username.isEmpty();
    passwordEmpty_ = password.isEmpty();
    Q_EMIT validationChanged();
    return !homeserverEmpty_ && !usernameEmpty_ && !passwordEmpty_;
}

QString MatrixLoginController::source() const
{
    return discovered_.value_or(homeserver().trimmed());
}

// The strings are taken by value because the coroutine outlives the login() call whose references
// it was given; copies live in its frame.
QCoro::Task<void> MatrixLoginController::loginNow(QString username, QString password)
{
    if (!validate(username, password))
        co_return;
    QPointer<MatrixLoginController> self(this);
    const QString homeserver = signInHomeserver(source());
    // Only the user name is trimmed; spaces in a password are kept and sent.
    const QString name = username.trimmed();
    const bool signedIn = co_await auth_.loginWithPassword(homeserver, name, password);
    if (!signedIn || !self)
        co_return;
    // Done before the signal, so it has taken effect when the view starts to leave.
    core::showAllChatsWithoutRoom(providers_);
    Q_EMIT leaveForHome();
}

QCoro::Task<void> MatrixLoginController::openRegistrationNow()
{
    const QString text = source();
    if (text.isEmpty()) {
        Q_EMIT snackBarRequested(QStringLiteral("Vui lòng nhập homeserver trước."));
        co_return;
    }
    const auto address = registrationHomeserverUri(text);
    // Covers both text that gives no address and an address without a host. Busy is set only after
    // these checks, so the early returns have nothing to undo.
    if (!address || address->host().isEmpty()) {
        Q_EMIT snackBarRequested(QStringLiteral("Homeserver không hợp lệ."));
        co_return;
    }
    setBusy(true);
    QPointer<MatrixLoginController> self(this);
    const QString requester = QStringLiteral("anonymous");
    std::optional<core::HomeserverCapabilities> capabilities;
    std::exception_ptr failure;
    try {
        capabilities = co_await core::HomeserverCapabilityService::instance().discover(*address, requester, true);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Busy is cleared before the exception travels on to whoever runs the task; otherwise the
    // screen would stay busy after a failed check.
    if (failure) {
        setBusy(false);
        std::rethrow_exception(failure);
    }
    const RegistrationDecision decision = RegistrationFlowPolicy::decide(*capabilities);
    if (decision.mode == RegistrationMode::matrixForm) {
        // Set before the signal: a view that pushes at once reports the new depth from inside the
        // emit, and the mark must already be there to compare with.
        registrationDepth_ = navigationDepth_ + 1;
        Q_EMIT registrationRequested(registerLocation(*address));
        co_return;
    }
    // Any other decision opens no screen, so its message is shown and busy ends here.
    Q_EMIT snackBarRequested(decision.message);
    setBusy(false);
}

} // namespace tessaly::features::auth
