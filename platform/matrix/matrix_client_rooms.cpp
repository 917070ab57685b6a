/*
 * Tells listeners what a sync brought, first as a whole and then one signal for each state event,
 * and loads a room's member list into the store on request.
 */
#include "platform/matrix/matrix_client.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"

#include <QPointer>

namespace tessaly::platform::matrix {

void MatrixClient::announceSync(const SyncChanges& changes)
{
    // A listener may end the client while it is told.
    QPointer<MatrixClient> self(this);
    Q_EMIT synced(changes);
    for (const RoomChanges& room : changes.rooms)
        for (const std::vector<StoredEvent>* events : {&room.state, &room.timeline})
            for (const StoredEvent& event : *events) {
                // Asked again before each event, since a slot of the signal before may have
                // deleted the client.
                if (!self)
                    return;
                if (event.stateKey)
                    Q_EMIT roomStateEvent(room.roomId, event);
            }
}

QCoro::Task<void> MatrixClient::loadRoomMembers(std::string roomId)
{
    QPointer<MatrixClient> self(this);
    auto connection = api();
    const Json answer = co_await connection->members(roomId);
    requireRunning(self);
    const auto chunk = answer.find("chunk");
    if (chunk == answer.end() || !chunk->is_array())
        throw MatrixError::malformed("members answer has no member list");
    // Parsed in full before the store is touched, so an exception on the way leaves the stored
    // members as they were.
    std::vector<StoredEvent> members;
    for (const Json& event : *chunk)
        members.push_back(parseEvent(event));
    database().storeMembers(roomId, members);
}

} // namespace tessaly::platform::matrix
