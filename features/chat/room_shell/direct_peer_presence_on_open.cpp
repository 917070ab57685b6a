/*
 * Decides whether opening a room calls for a presence request and, if so, awaits it for the direct
 * peer.
 */
#include "features/chat/room_shell/direct_peer_presence_on_open.h"

#include "core/rooms/people/presence/matrix_presence_repository.h"

namespace tessaly::features::chat {

bool isMatrixUserId(const QString& text)
{
    // In "@a:b" the first colon is at 2, the lowest index allowed; "@:b" gives 1, "@a:" has it
    // last and no colon gives -1, so these are refused.
    const qsizetype colon = text.indexOf(u':');
    return text.startsWith(u'@') && colon >= 2 && colon < text.size() - 1;
}

QCoro::Task<void> refreshDirectPeerPresenceOnOpen(core::MatrixPresenceRepository* repository,
                                                  std::optional<core::RoomInfo> room)
{
    if (!repository || !room || !room->isDirectChat)
        co_return;
    const QString peer = room->directPeerUserId.value_or(QString()).trimmed();
    if (isMatrixUserId(peer))
        co_await repository->refresh(peer, true);
}

} // namespace tessaly::features::chat
