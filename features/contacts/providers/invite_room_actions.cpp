/*
 * Answers a Matrix room invitation by joining the room, or by leaving and forgetting it. Both
 * answers first look the room up through the room service and then call the client's API; a failed
 * lookup reaches the caller when the returned task is awaited.
 */
#include "features/contacts/providers/invite_room_actions.h"

#include "core/matrix/matrix_service_error.h"
#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::contacts {
namespace {

// The invited room's API, checked before anything is sent.
std::shared_ptr<platform::matrix::MatrixApi> invitedRoomApi(const QString& roomId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service || !service->getRoomById(roomId))
        throw core::MatrixServiceError(QStringLiteral("Không tìm thấy phòng được mời"));
    return service->client().api();
}

} // namespace

QCoro::Task<void> MatrixInviteRoomActions::join(QString roomId)
{
    const std::shared_ptr<platform::matrix::MatrixApi> api = invitedRoomApi(roomId);
    co_await api->join(roomId.toStdString());
}

QCoro::Task<void> MatrixInviteRoomActions::reject(QString roomId)
{
    const std::shared_ptr<platform::matrix::MatrixApi> api = invitedRoomApi(roomId);
    const std::string id = roomId.toStdString();
    // When leaving throws, forget is not sent. Matrix lets a user forget only a room they are no
    // longer in, so the order is fixed.
    co_await api->leave(id);
    co_await api->forget(id);
}

const platform::Provider<platform::Computed<std::shared_ptr<InviteRoomActions>>> inviteRoomActionsProvider =
    platform::computed<std::shared_ptr<InviteRoomActions>>(QStringLiteral("inviteRoomActionsProvider"), [](platform::Ref&) {
        // The object has no state, so one instance serves every computation and the pointer stays
        // the same.
        static const std::shared_ptr<InviteRoomActions> actions = std::make_shared<MatrixInviteRoomActions>();
        return actions;
    });

} // namespace tessaly::features::contacts
