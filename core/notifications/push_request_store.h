#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::core {

// The queue of push requests and alert claims, and the account that pushes
// are meant for.
class PushRequestStore {
public:
    static PushRequestStore& instance();

    // Remembers the active account for the push handler; none or empty forgets it.
    static QCoro::Task<void> rememberActiveUser(std::optional<QString> userId);

    // Forgets every push request and alert claim.
    QCoro::Task<void> clearAll();
};

} // namespace tessaly::core
