#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// The thread read state of the chat feature, which the logout clears: the
// outgoing user's stored opened-thread markers, then what is held in memory.
// The app installs it; without it there is nothing to clear.
struct ThreadReadStateCleanup {
    std::function<void(const QString& userId)> clearForUser;
    std::function<void()> resetForAccountSwitch;
};

void installThreadReadStateCleanup(ThreadReadStateCleanup cleanup);
// The markers only of a known user; the memory always.
void clearThreadReadState(const std::optional<QString>& userId);

} // namespace tessaly::core
