#include "features/auth/logic/password_reset_state.h"

namespace tessaly::features::auth {

PasswordResetState PasswordResetState::fromResponse(const QString& clientSecret, const QUrl& homeserverUrl,
                                                    qint64 sendAttempt, const QString& sid)
{
    return {PasswordResetMode::emailSent, homeserverUrl, sid, clientSecret, sendAttempt};
}

PasswordResetState PasswordResetState::fromRequestTokenError(const QString& errcode)
{
    const auto mode = errcode == QStringLiteral("M_THREEPID_NOT_FOUND") ? PasswordResetMode::emailUnavailable
                                                                         : PasswordResetMode::failed;
    return {mode, std::nullopt, std::nullopt, std::nullopt, 0};
}

bool PasswordResetState::isComplete() const
{
    return mode == PasswordResetMode::emailSent && homeserverUrl && sid && clientSecret;
}

PasswordResetState PasswordResetState::nextSendAttempt() const
{
    if (!isComplete())
        return *this;
    PasswordResetState next = *this;
    ++next.sendAttempt;
    return next;
}

PasswordResetStateHolder& passwordResetStateProvider()
{
    static PasswordResetStateHolder holder;
    return holder;
}

} // namespace tessaly::features::auth
