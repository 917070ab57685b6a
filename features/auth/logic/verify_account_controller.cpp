#include "features/auth/logic/verify_account_controller.h"

#include "core/services/guarded_zone.h"
#include "features/auth/logic/password_reset_client.h"
#include "features/auth/logic/password_reset_state.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::features::auth {
namespace {

using platform::matrix::MatrixError;

const QString kTooShort = QStringLiteral("Mật khẩu mới phải có ít nhất 8 ký tự.");
const QString kResetFailed = QStringLiteral("Không thể đặt lại mật khẩu. Vui lòng thử lại.");
const QString kOtherStage = QStringLiteral("Máy chủ yêu cầu bước xác minh khác.");
const QString kExpired = QStringLiteral("Phiên xác minh đã hết hạn. Vui lòng yêu cầu lại.");
const QString kDone = QStringLiteral("Mật khẩu đã được đặt lại. Bạn có thể đăng nhập.");
constexpr qsizetype kMinimumLength = 8;

QCoro::Task<void> nothingToSubmit() { co_return; }

bool isChallenge(const MatrixError& error)
{
    return error.kind() == MatrixError::Kind::Server && error.httpStatus() == 401;
}

nlohmann::ordered_json bodyOf(const MatrixError& error)
{
    auto body = nlohmann::ordered_json::parse(error.body().toStdString(), nullptr, false);
    return body.is_object() ? body : nlohmann::ordered_json::object();
}

} // namespace

VerifyAccountController::VerifyAccountController(QObject* parent) : QObject(parent)
{
    retryTimer_.setInterval(std::chrono::seconds(2));
    connect(&retryTimer_, &QTimer::timeout, this, &VerifyAccountController::tick);
}

void VerifyAccountController::setRetryTiming(std::chrono::milliseconds interval, std::chrono::milliseconds window)
{
    retryTimer_.setInterval(interval);
    retryWindow_ = window;
}

void VerifyAccountController::submitNewPassword(const QString& password) { core::spawn(submit(password)); }

QCoro::Task<void> VerifyAccountController::submit(const QString& password)
{
    const std::optional<PasswordResetState> state = passwordResetStateProvider().value();
    if (!state || !state->isComplete()) {
        cancel();
        return nothingToSubmit();
    }
    if (password.size() < kMinimumLength) {
        setMessage(kTooShort);
        return nothingToSubmit();
    }
    sincePress_.start();
    return submitWithEmailCredentials(this, *state, password);
}

QCoro::Task<void> VerifyAccountController::submitWithEmailCredentials(QPointer<VerifyAccountController> self,
                                                                     PasswordResetState state, QString password)
{
    if (!self || self->submitting_)
        co_return;
    self->setSubmitting(true);
    self->setMessage({});
    Json creds = Json::object();
    creds["sid"] = state.sid->toStdString();
    creds["client_secret"] = state.clientSecret->toStdString();
    Json auth = Json::object();
    auth["type"] = "m.login.email.identity";
    auth["threepid_creds"] = std::move(creds);
    bool done = false;
    std::optional<core::UiaSessionState> challenge;
    try {
        co_await passwordResetClient().changePassword(password.toStdString(), std::move(auth), false);
        done = true;
    } catch (const MatrixError& error) {
        if (isChallenge(error))
            challenge = core::UiaSessionRunner::from401(*state.homeserverUrl, bodyOf(error));
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (done)
        self->completeReset();
    else if (!challenge)
        self->setMessage(kResetFailed);
    else if (challenge->nextAction.kind != core::UiaActionKind::waitForEmail || !challenge->session)
        self->setMessage(kOtherStage);
    else
        self->scheduleSessionRetry(challenge->completeOutOfBandStage(), password);
    self->setSubmitting(false);
}

void VerifyAccountController::scheduleSessionRetry(core::UiaSessionState challenge, QString password)
{
    challenge_ = std::move(challenge);
    pendingPassword_ = std::move(password);
    retryTimer_.start();
}

void VerifyAccountController::tick()
{
    if (std::chrono::milliseconds(sincePress_.elapsed()) >= retryWindow_) {
        timeoutReset();
        return;
    }
    const auto payload = challenge_ ? challenge_->retryPayload() : std::nullopt;
    if (payload && !submitting_)
        core::spawn(retry(this, payload->at("auth")));
}

QCoro::Task<void> VerifyAccountController::retry(QPointer<VerifyAccountController> self, Json auth)
{
    self->setSubmitting(true);
    const std::string password = self->pendingPassword_.toStdString();
    bool done = false;
    bool stillWaiting = false;
    try {
        co_await passwordResetClient().changePassword(password, std::move(auth), false);
        done = true;
    } catch (const MatrixError& error) {
        stillWaiting = isChallenge(error);
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (done) {
        self->completeReset();
    } else if (!stillWaiting) {
        self->stopRetries();
        self->setMessage(kResetFailed);
    }
    self->setSubmitting(false);
}

void VerifyAccountController::timeoutReset()
{
    stopRetries();
    setMessage(kExpired);
}

void VerifyAccountController::stopRetries()
{
    retryTimer_.stop();
    challenge_.reset();
    pendingPassword_.clear();
}

void VerifyAccountController::completeReset()
{
    stopRetries();
    Q_EMIT passwordCleared();
    passwordResetStateProvider().set(std::nullopt);
    setMessage(kDone);
}

void VerifyAccountController::cancel()
{
    stopRetries();
    passwordResetStateProvider().set(std::nullopt);
    Q_EMIT closeRequested();
}

void VerifyAccountController::setSubmitting(bool submitting)
{
    if (std::exchange(submitting_, submitting) != submitting)
        Q_EMIT submittingChanged();
}

void VerifyAccountController::setMessage(const QString& message)
{
    if (std::exchange(message_, message) != message)
        Q_EMIT messageChanged();
}

} // namespace tessaly::features::auth
