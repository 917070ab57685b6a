/*
 * Connects the session's lifecycle calls to the room and people services. install hands the
 * process-wide instance to the MatrixService, which reaches the overrides through the SessionRooms
 * interface. Presence, direct-peer profiles and member snapshots are held here, while the room
 * service, media cache, social service and remembered identities are reached through their own
 * accessors.
 */
#include "core/rooms/room_sessions.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/services/spawn_task.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

RoomSessions& RoomSessions::instance()
{
    // Never freed, like the session it serves.
    static auto* sessions = new RoomSessions();
    return *sessions;
}

void RoomSessions::install(MatrixService& session)
{
    session.setRooms(&instance());
}

RoomMembersSnapshotStore& RoomSessions::roomMembersSnapshots()
{
    // Built on first use and then kept, so references handed out stay valid across logins;
    // resetSessions clears the contents, not the object.
    if (!memberSnapshots_) {
        memberSnapshots_ = RoomMembersSnapshotStore::matrix(
            [](QString roomId) { return MatrixRoomService::instance(MatrixService::instance()).getRoomMembers(roomId); },
            [](const QString& roomId) -> std::optional<platform::matrix::Room> {
                // The client is looked up on each call instead of being captured, because the
                // store outlives a login.
                auto* client = MatrixService::instance().clientOrNull();
                if (!client)
                    return std::nullopt;
                return client->getRoomById(roomId.toStdString());
            });
    }
    return *memberSnapshots_;
}

QCoro::Task<RoomMembersSnapshot> RoomSessions::ensureFullMembers(QString roomId)
{
    return roomMembersSnapshots().ensureFullMembers(roomId);
}

void RoomSessions::attachSync(platform::matrix::MatrixClient& client)
{
    presence_.attachSync(client);
    directPeers_.repositoryFor(client);
}

void RoomSessions::resetSessions()
{
    presence_.reset();
    directPeers_.reset();
    roomMembersSnapshots().clear();
}

void RoomSessions::resetRoomService(bool rebindListeners)
{
    if (auto* rooms = MatrixRoomService::existing())
        rooms->resetForNewAccount(rebindListeners);
}

// Taking the id by value keeps it alive in the coroutine frame. Without an id the whole-cache call
// is made and nothing is awaited.
QCoro::Task<void> RoomSessions::clearMediaCache(std::optional<QString> userId)
{
    if (userId)
        co_await LocalMediaCacheService::instance().clearUserCache(std::move(userId));
    else
        LocalMediaCacheService::instance().clearCache();
}

void RoomSessions::syncRoundFinished()
{
    // Nothing here awaits the task, so the caller learns neither its end nor its result.
    spawn(MatrixSocialService::instance().autoSyncMyPublicWall());
}

QCoro::Task<void> RoomSessions::loadViewer(std::optional<QString> viewerId)
{
    // Not a coroutine itself: the store's task is passed on for the caller to await.
    return ViewerPeerIdentityStore::instance().loadForViewer(std::move(viewerId));
}

void RoomSessions::forgetViewer()
{
    ViewerPeerIdentityStore::instance().resetMemory();
}

std::optional<PeerIdentity> RoomSessions::rememberedIdentity(const QString& userId) const
{
    return ViewerPeerIdentityStore::instance().get(userId);
}

void RoomSessions::rememberIdentity(const std::optional<QString>& avatarUrl, const QString& displayName,
                                    const QString& userId)
{
    ViewerPeerIdentityStore::instance().remember(avatarUrl, displayName, userId);
}

} // namespace tessaly::core
