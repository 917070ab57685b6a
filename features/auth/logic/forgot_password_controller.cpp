#include "features/auth/logic/forgot_password_controller.h"

#include "core/services/guarded_zone.h"
#include "features/auth/logic/password_reset_client.h"
#include "features/auth/logic/password_reset_state.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

#include <QUuid>

namespace tessaly::features::auth {
namespace {

const QString kEnterEmail = QStringLiteral("enterEmail");
const QString kWaitBeforeRequesting = QStringLiteral("waitBeforeRequesting");
const QString kCheckInboxIfValid = QStringLiteral("checkInboxIfValid");
const QString kVerificationEmailFailed = QStringLiteral("verificationEmailFailed");

QCoro::Task<void> nothingToSend() { co_return; }

} // namespace

ForgotPasswordController::ForgotPasswordController(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTimeUtc(); })
{
}

void ForgotPasswordController::sendResetLink(const QString& email) { core::spawn(send(email)); }

QCoro::Task<void> ForgotPasswordController::send(const QString& email)
{
    if (loading_)
        return nothingToSend();
    if (retryNotBefore_ && *retryNotBefore_ > clock_()) {
        setMessageLabel(kWaitBeforeRequesting);
        return nothingToSend();
    }
    const QString address = email.trimmed();
    if (address.isEmpty()) {
        setMessageLabel(kEnterEmail);
        return nothingToSend();
    }
    setLoading(true);
    setMessageLabel({});
    // Coming back from the verification page continues the same e-mail session.
    const std::optional<PasswordResetState>& current = passwordResetStateProvider().value();
    if (current && current->isComplete()) {
        const PasswordResetState next = current->nextSendAttempt();
        return run(this, *next.clientSecret, address, next.sendAttempt);
    }
    return run(this, QUuid::createUuid().toString(QUuid::WithoutBraces), address, 1);
}

QCoro::Task<void> ForgotPasswordController::run(QPointer<ForgotPasswordController> self, QString clientSecret,
                                                QString email, qint64 sendAttempt)
{
    std::optional<PasswordResetState> outcome;
    std::optional<qint64> retryAfterMs;
    try {
        auto& client = passwordResetClient();
        const QUrl homeserver = client.homeserver();
        const std::string sid = co_await client.requestPasswordEmailToken(clientSecret.toStdString(),
                                                                          email.toStdString(), sendAttempt);
        outcome = PasswordResetState::fromResponse(clientSecret, homeserver, sendAttempt, QString::fromStdString(sid));
    } catch (const platform::matrix::MatrixError& error) {
        if (error.kind() == platform::matrix::MatrixError::Kind::Server) {
            outcome = PasswordResetState::fromRequestTokenError(QString::fromStdString(error.errcode()));
            retryAfterMs = error.retryAfterMs();
        }
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (outcome && outcome->mode == PasswordResetMode::emailSent) {
        passwordResetStateProvider().set(outcome);
        self->setLoading(false);
        Q_EMIT self->emailSent();
        co_return;
    }
    if (outcome) {
        passwordResetStateProvider().set(outcome);
        self->retryNotBefore_ = retryAfterMs ? std::optional(self->clock_().addMSecs(*retryAfterMs)) : std::nullopt;
    }
    const bool unknownAddress = outcome && outcome->mode == PasswordResetMode::emailUnavailable;
    self->setMessageLabel(unknownAddress ? kCheckInboxIfValid : kVerificationEmailFailed);
    self->setLoading(false);
}

void ForgotPasswordController::setLoading(bool loading)
{
    if (std::exchange(loading_, loading) != loading)
        Q_EMIT loadingChanged();
}

void ForgotPasswordController::setMessageLabel(const QString& label)
{
    if (std::exchange(messageLabel_, label) != label)
        Q_EMIT messageLabelChanged();
}

} // namespace tessaly::features::auth
