#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace tessaly::core {

// Asked after a login token was exchanged and before its session is kept:
// whom it signed in (user id, homeserver). False drops that session.
using SsoAccountConfirmation = std::function<QCoro::Task<bool>(QString userId, QString homeserver)>;

} // namespace tessaly::core
