/*
 * Finds a room's task messages in the local store and remembers them per room. A lookup of the
 * single newest message decides whether the remembered list still holds; if not, up to
 * kScannedMessages messages are read, decrypted where possible and filtered by their body.
 */
#include "core/rooms/tasks/stored_task_messages.h"

#include "core/rooms/stored_event_decryption.h"
#include "core/rooms/timeline/message_text.h"
#include "core/utils/json_fields.h"
#include "core/veska/poll_task_markers.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

bool concernsTasks(const QString& body)
{
    // Accepts both messages that create a task and those that update one, because TasksAcrossRooms
    // needs the two kinds together.
    return isTaskMessageBody(body) || relayKindOf(body, ModelJson()) == RelayKind::taskUpdate;
}

} // namespace

const std::vector<StoredRoomMessage>& StoredTaskMessages::of(platform::matrix::MatrixClient& client,
                                                             const platform::matrix::Room& room)
{
    platform::matrix::MatrixStore& store = client.database();
    const QString roomId = QString::fromStdString(room.id());
    const std::vector<platform::matrix::StoredEvent> newest = store.messageTimeline(room.id(), 1);
    const std::string newestId = newest.empty() ? std::string() : newest.front().eventId;
    // The result is a reference into rooms_, so callers should finish with it before the next call
    // to of for another room or to clear, either of which can invalidate it.
    Read& read = rooms_[roomId];
    // A new entry has an empty id, which would equal that of a room without stored messages; the
    // second test keeps this from passing as a match.
    if (read.newestEventId == newestId && !newestId.empty())
        return read.messages;
    read = {newestId, {}};
    for (platform::matrix::StoredEvent& stored : store.messageTimeline(room.id(), kScannedMessages)) {
        const platform::matrix::StoredEvent event = decryptWithHeldKeys(&client, room.id(), std::move(stored));
        // An event that could not be decrypted is still "m.room.encrypted" and drops out here.
        if (event.type != "m.room.message")
            continue;
        // The cleaned body is both tested and stored, so later parsing sees the same text as this
        // filter. A missing body counts as empty.
        const QString body = cleanQuoteFallback(json_fields::stringMember(event.content, "body").value_or(QString()));
        if (!concernsTasks(body))
            continue;
        const QString senderId = QString::fromStdString(event.sender);
        const QString senderName = QString::fromStdString(room.memberDisplayName(event.sender));
        read.messages.push_back({QString::fromStdString(event.eventId), senderId,
                                 senderName.isEmpty() ? senderId : senderName, body,
                                 QDateTime::fromMSecsSinceEpoch(event.originServerTs)});
    }
    return read.messages;
}

} // namespace tessaly::core
