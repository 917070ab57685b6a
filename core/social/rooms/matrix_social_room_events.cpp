/*
 * Helpers for reading single events, loading members, waiting for a sync and reading two marks in
 * room data. Those that ask the homeserver turn its failures into an empty result or silence, so a
 * caller sees less data instead of an exception. Since the client can be destroyed while a
 * coroutine is suspended, the frames hold a guard, a shared api or a gate of their own across the
 * waits.
 */
#include "core/social/rooms/matrix_social_room_events.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "core/utils/shared_completion.h"

#include <QPointer>
#include <QTimer>

namespace tessaly::core {

bool isRedactedEvent(const platform::matrix::StoredEvent& event)
{
    // The answer is as fresh as this copy: one taken before the redaction lacks the key and gives
    // false.
    return event.unsignedData.is_object() && event.unsignedData.contains("redacted_because");
}

QCoro::Task<std::optional<platform::matrix::StoredEvent>> fetchSocialEvent(platform::matrix::MatrixClient* client,
                                                                           std::string roomId, std::string eventId)
{
    // Qt clears this when the client is destroyed; the raw pointer would keep its old value over
    // the co_await.
    QPointer<platform::matrix::MatrixClient> guard(client);
    try {
        std::optional<platform::matrix::StoredEvent> event = client->database().event(roomId, eventId);
        if (!event) {
            // Held in the frame, so the api object outlives the request even when the client does
            // not.
            const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
            event = platform::matrix::parseEvent(co_await api->event(roomId, eventId));
            // A sign-out while the server answered took the client and its keys.
            if (!guard)
                co_return std::nullopt;
        }
        // A post of the friends' wall is read as its members read it.
        if (event->type == "m.room.encrypted" && client->encryption())
            event = platform::matrix::StoredEvent(client->encryption()->decrypt(roomId, *event));
        // An exception from decryption ends in the catch below too, so an event that was found can
        // still come back as none.
        co_return event;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> loadRoomMembersQuietly(platform::matrix::MatrixClient* client, std::string roomId)
{
    try {
        co_await client->loadRoomMembers(std::move(roomId));
    } catch (...) {
        // The next lookup reads whatever did arrive.
    }
}

QCoro::Task<bool> nextSyncWithin(platform::matrix::MatrixClient* client, std::chrono::milliseconds limit)
{
    if (!client)
        co_return false;
    auto gate = std::make_shared<SharedCompletion>();
    // On the heap, as the lambda and this frame both use it.
    auto synced = std::make_shared<bool>(false);
    // Both end with the gate, which the frame holds until it resumed.
    QObject::connect(client, &platform::matrix::MatrixClient::synced, gate.get(), [g = gate.get(), synced] {
        *synced = true;
        // The flag is set before the gate opens, since the waiter may resume within complete() and
        // read it. The gate is captured raw: a shared pointer in its own connection would keep it
        // alive.
        g->complete();
    });
    // Also covers a client destroyed meanwhile: no signal comes then, and with a limit of 5000 ms
    // the answer is false after 5 seconds.
    QTimer::singleShot(limit, gate.get(), [g = gate.get()] { g->complete(); });
    co_await SharedCompletion::wait(gate);
    co_return *synced;
}

std::string roomCreationType(const platform::matrix::Room& room)
{
    const auto create = room.state("m.room.create");
    if (!create || !create->content.is_object())
        return {};
    // A type that is not a string counts as none, as get would throw on it.
    const auto type = create->content.find("type");
    return type != create->content.end() && type->is_string() ? type->get<std::string>() : std::string();
}

} // namespace tessaly::core
