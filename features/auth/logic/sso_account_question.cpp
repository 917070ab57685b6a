#include "features/auth/logic/sso_account_question.h"

#include <QCoroSignal>
#include <QPointer>

namespace tessaly::features::auth {

core::SsoAccountConfirmation SsoAccountQuestion::confirmation()
{
    return [self = QPointer<SsoAccountQuestion>(this)](QString userId, QString server) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->ask(std::move(userId), std::move(server));
    };
}

QCoro::Task<bool> SsoAccountQuestion::ask(QString userId, QString server)
{
    answer(false);
    userId_ = std::move(userId);
    server_ = std::move(server);
    asking_ = true;
    Q_EMIT changed();
    co_return co_await qCoro(this, &SsoAccountQuestion::answered);
}

void SsoAccountQuestion::answer(bool keep)
{
    if (!asking_)
        return;
    asking_ = false;
    Q_EMIT changed();
    Q_EMIT answered(keep);
}

} // namespace tessaly::features::auth
