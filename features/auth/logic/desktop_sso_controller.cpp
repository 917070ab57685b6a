/*
 * Runs single sign-on through the system browser and reports its end with closed. start and retry
 * spawn _run, which makes a loopback and awaits its result; a success passes the token to _signIn,
 * while a timeout or browser failure goes to _fail, after which retry may begin again. The user
 * can cancel or leave during a wait, so both coroutines then check that the controller still
 * exists and that loopback_ is still theirs. settled_ marks an attempt as over.
 */
#include "features/auth/logic/desktop_sso_controller.h"

#include "core/services/guarded_zone.h"
#include "core/matrix/organisation_settings.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::auth {

DesktopSsoController::DesktopSsoController(QObject* parent)
    : QObject(parent), account_(new SsoAccountQuestion(this))
{
    // phase() depends on whether the question is being asked, so a change there is also a change
    // of phase.
    connect(account_, &SsoAccountQuestion::changed, this, &DesktopSsoController::phaseChanged);
}

DesktopSsoController::~DesktopSsoController()
{
    dispose();
}

void DesktopSsoController::setBaseUrl(const QString& url)
{
    if (url == baseUrl_)
        return;
    baseUrl_ = url;
    Q_EMIT baseUrlChanged();
}

void DesktopSsoController::setIdentityProviderId(const QString& id)
{
    if (id == identityProviderId_)
        return;
    identityProviderId_ = id;
    Q_EMIT identityProviderIdChanged();
}

QString DesktopSsoController::title() const
{
    const QString domain = core::OrganisationSettings::domain();
    // The empty check is needed because every string contains the empty string, which would give
    // any address the first title.
    return !domain.isEmpty() && baseUrl_.contains(domain) ? QStringLiteral("Đăng nhập Orvex SSO")
                                                          : QStringLiteral("Đăng nhập Matrix SSO");
}

QString DesktopSsoController::phaseName() const
{
    switch (phase()) {
    case Phase::waiting: return QStringLiteral("waiting");
    case Phase::signingIn: return QStringLiteral("signingIn");
    case Phase::confirming: return QStringLiteral("confirming");
    case Phase::failed: return QStringLiteral("failed");
    }
    return {};
}

void DesktopSsoController::start()
{
    // loopback_ stays set after a failure, so a second start does nothing and a new attempt has to
    // come from retry.
    if (loopback_)
        return;
    if (!factory_)
        factory_ = desktopSsoLoopbackFactory(baseUrl_, identityProviderId_);
    if (!signIn_)
        signIn_ = desktopSsoSignIn(baseUrl_, platform::viewProviders());
    core::spawn(_run());
}

void DesktopSsoController::reopenBrowser()
{
    if (!loopback_)
        return;
    // Whether the browser opened again is not shown; the attempt goes on either way.
    auto reopen = [](std::shared_ptr<DesktopSsoLoopback> loopback) -> QCoro::Task<void> {
        // The loopback is a parameter, not a capture, so the coroutine keeps it alive after the
        // lambda itself is gone.
        co_await loopback->reopenBrowser();
    };
    core::spawn(reopen(loopback_));
}

void DesktopSsoController::retry()
{
    if (phase_ != Phase::failed)
        return;
    // The failure set this flag; left on, it would make _signIn discard the new attempt's result.
    settled_ = false;
    setPhase(Phase::waiting);
    core::spawn(_run());
}

void DesktopSsoController::cancel()
{
    // Set before the two calls below, which can resume the attempt: _signIn then stops at its
    // check and does not emit closed as well.
    settled_ = true;
    account_->answer(false);
    // Kept here: the cancel resumes the attempt, which must not outlive its loopback.
    if (const auto loopback = loopback_)
        loopback->cancel();
    Q_EMIT closed(false);
}

void DesktopSsoController::leave()
{
    dispose();
    Q_EMIT closed(QVariant());
}

void DesktopSsoController::dispose()
{
    // After a success, failure or cancel there is nothing left to stop, so leave followed by the
    // destructor is harmless.
    if (settled_)
        return;
    settled_ = true;
    account_->answer(false);
    // The member is emptied before the cancel, so a resumed _run sees that the loopback is no
    // longer its own and stops.
    if (const auto loopback = std::exchange(loopback_, nullptr))
        loopback->cancel();
}

QCoro::Task<void> DesktopSsoController::_run()
{
    const std::shared_ptr<DesktopSsoLoopback> loopback = factory_();
    loopback_ = loopback;
    QPointer<DesktopSsoController> self(this);
    const DesktopSsoResult result = co_await loopback->start();
    // Gone, left, or a newer attempt took over.
    if (!self || loopback_ != loopback)
        co_return;
    switch (result.outcome) {
    case DesktopSsoOutcome::success:
        // A success without a token is passed on as an empty string, leaving the sign-in to report
        // the error.
        co_await _signIn(result.loginToken.value_or(QString()));
        break;
    case DesktopSsoOutcome::cancelled:
        break;
    case DesktopSsoOutcome::timedOut:
        _fail(QStringLiteral("Hết thời gian chờ đăng nhập. Bấm Thử lại để mở trình duyệt lần nữa."));
        break;
    case DesktopSsoOutcome::browserFailed:
        _fail(QStringLiteral("Không mở được trình duyệt. Hãy thử lại hoặc đăng nhập bằng tài khoản và mật khẩu."));
        break;
    }
}

QCoro::Task<void> DesktopSsoController::_signIn(QString token)
{
    setPhase(Phase::signingIn);
    const auto loopback = loopback_;
    QPointer<DesktopSsoController> self(this);
    const std::optional<QString> error = co_await signIn_(token, account_->confirmation());
    // settled_ is needed besides the loopback comparison, because cancel leaves loopback_ in
    // place.
    if (!self || loopback_ != loopback || settled_)
        co_return;
    if (error) {
        _fail(*error);
        co_return;
    }
    // Set before the signal, so a handler that destroys the controller finds nothing to cancel.
    settled_ = true;
    Q_EMIT closed(true);
}

void DesktopSsoController::_fail(const QString& text)
{
    settled_ = true;
    setPhase(Phase::failed, text);
}

void DesktopSsoController::setPhase(Phase phase, std::optional<QString> error)
{
    // Phase and error text share one signal, so both are stored first; a call without an error
    // clears the old text.
    phase_ = phase;
    errorText_ = std::move(error);
    Q_EMIT phaseChanged();
}

} // namespace tessaly::features::auth
