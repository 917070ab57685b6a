#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// A peer's name and picture as this viewer last saw them.
struct PeerIdentity {
    QString displayName;
    std::optional<QString> avatarUrl;
};

// The room and people services above the session core, as the session calls
// them at its fixed moments (sync started, a new account's session, logout,
// a switch). The app installs them; without them the session keeps no room
// or people state of its own.
class SessionRooms {
public:
    virtual ~SessionRooms() = default;

    // Sync started with this client: the per-login people sessions follow it.
    virtual void attachSync(platform::matrix::MatrixClient& client) = 0;
    // Logout, a switch or a new session's client: the per-login people
    // sessions and the member snapshots are dropped.
    virtual void resetSessions() = 0;
    // The room service forgets the previous account; nothing when it was never
    // created. Without rebinding it waits for the next signed-in state.
    virtual void resetRoomService(bool rebindListeners) = 0;
    // The media kept on this device for one user (with its key), or for every user when none.
    virtual QCoro::Task<void> clearMediaCache(std::optional<QString> userId) = 0;
    // A sync round's answer is stored: the own public wall may be re-published.
    virtual void syncRoundFinished() = 0;

    // The identities remembered by this viewer, loaded before the session goes on.
    virtual QCoro::Task<void> loadViewer(std::optional<QString> viewerId) = 0;
    virtual void forgetViewer() = 0;
    virtual std::optional<PeerIdentity> rememberedIdentity(const QString& userId) const = 0;
    virtual void rememberIdentity(const std::optional<QString>& avatarUrl, const QString& displayName,
                                  const QString& userId) = 0;
};

} // namespace tessaly::core
