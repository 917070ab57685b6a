/*
 * Finds the direct room a profile view needs, in two ways: one call asks the room service to
 * create or find it, the other only looks through rooms the client already has. Both look the
 * service up at call time.
 */
#include "features/contacts/providers/profile_room_providers.h"

#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::contacts {

QCoro::Task<std::optional<QString>> ProfileDirectRoom::operator()(QString userId) const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        co_return std::nullopt;
    // A failure of createDM is not caught here and reaches whoever awaits the task.
    co_return co_await rooms->createDM(userId);
}

std::optional<platform::matrix::Room> ProfileExistingDirectRoom::operator()(const QString& userId) const
{
    // Any standard exception from the lookup counts as no room, so callers need only handle an
    // empty result.
    try {
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
        if (!client || !client->isLogged())
            return std::nullopt;
        return existingJoinedDirectRoom(*client, userId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<platform::matrix::Room> existingJoinedDirectRoom(platform::matrix::MatrixClient& client,
                                                               const QString& userId)
{
    const std::string own = client.userId().value_or(std::string());
    const std::string peer = userId.toStdString();
    // The first match is returned as a copy. A room where the viewer is only invited is passed
    // over, even if its peer is the right user.
    for (platform::matrix::Room& room : client.rooms())
        if (room.membership() == "join" && room.directPeer(own) == peer)
            return room;
    return std::nullopt;
}

// The functor holds no service, so the value made here stays usable when the service appears
// later.
const platform::Provider<platform::Computed<ProfileDirectRoom>> profileDirectRoomProvider =
    platform::computed<ProfileDirectRoom>(QStringLiteral("profileDirectRoomProvider"),
                                          [](platform::Ref&) { return ProfileDirectRoom{}; });

const platform::Provider<platform::Computed<ProfileExistingDirectRoom>> profileExistingDirectRoomProvider =
    platform::computed<ProfileExistingDirectRoom>(QStringLiteral("profileExistingDirectRoomProvider"),
                                                  [](platform::Ref&) { return ProfileExistingDirectRoom{}; });

} // namespace tessaly::features::contacts
