#pragma once

#include "core/matrix/session_rooms.h"
#include "core/rooms/people/direct_peer_profile_session.h"
#include "core/rooms/people/presence/matrix_presence_session.h"
#include "core/rooms/people/room_members_snapshot_store.h"

#include <memory>

namespace tessaly::core {

class MatrixService;

// The per-login room and people state that the session resets at its fixed
// moments: the direct-peer profiles, presence and member snapshots of the
// current client, the remembered identities and the room service.
class RoomSessions final : public SessionRooms {
public:
    static RoomSessions& instance();
    // Makes the session call these services; the app does it once at start-up.
    static void install(MatrixService& session);

    MatrixPresenceSession& presenceSession() { return presence_; }
    DirectPeerProfileSession& directPeerProfileSession() { return directPeers_; }
    RoomMembersSnapshotStore& roomMembersSnapshots();
    QCoro::Task<RoomMembersSnapshot> ensureFullMembers(QString roomId);

    void attachSync(platform::matrix::MatrixClient& client) override;
    void resetSessions() override;
    void resetRoomService(bool rebindListeners) override;
    QCoro::Task<void> clearMediaCache(std::optional<QString> userId) override;
    void syncRoundFinished() override;
    QCoro::Task<void> loadViewer(std::optional<QString> viewerId) override;
    void forgetViewer() override;
    std::optional<PeerIdentity> rememberedIdentity(const QString& userId) const override;
    void rememberIdentity(const std::optional<QString>& avatarUrl, const QString& displayName,
                          const QString& userId) override;

private:
    RoomSessions() = default;

    MatrixPresenceSession presence_;
    DirectPeerProfileSession directPeers_;
    std::unique_ptr<RoomMembersSnapshotStore> memberSnapshots_;
};

} // namespace tessaly::core
