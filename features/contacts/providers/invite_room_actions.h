#pragma once

#include "platform/state/computed.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace tessaly::features::contacts {

// Answers to a room invitation. Both fail when the room cannot be found or
// the server refuses.
class InviteRoomActions {
public:
    virtual ~InviteRoomActions() = default;
    virtual QCoro::Task<void> join(QString roomId) = 0;
    // Leaves, then forgets the room, so that the invitation does not come back.
    virtual QCoro::Task<void> reject(QString roomId) = 0;
};

// Over the room service's client; without the service or the room:
// MatrixServiceError "Không tìm thấy phòng được mời".
class MatrixInviteRoomActions : public InviteRoomActions {
public:
    QCoro::Task<void> join(QString roomId) override;
    QCoro::Task<void> reject(QString roomId) override;
};

extern const platform::Provider<platform::Computed<std::shared_ptr<InviteRoomActions>>> inviteRoomActionsProvider;

} // namespace tessaly::features::contacts
