/*
 * Gives back a stored event in readable form where a held key allows it. Each check that fails,
 * and each standard exception while decrypting, ends with the event as it came in, so a caller
 * tells success by the type no longer being "m.room.encrypted".
 */
#include "core/rooms/stored_event_decryption.h"

#include "core/rooms/people/search/room_scan.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

platform::matrix::StoredEvent decryptWithHeldKeys(platform::matrix::MatrixClient* client, const std::string& roomId,
                                                  platform::matrix::StoredEvent event)
{
    platform::matrix::ClientEncryption* encryption = client ? client->encryption() : nullptr;
    if (event.type != "m.room.encrypted" || isRedactedEvent(event) || !encryption)
        return event;
    const std::optional<QString> sessionId = json_fields::stringMember(event.content, "session_id");
    if (!sessionId)
        return event;
    try {
        // Asked before decrypting, so that decrypt is not called for a session the machine has no
        // known index for.
        if (!encryption->machine().firstKnownIndex(roomId, sessionId->toStdString()))
            return event;
        platform::matrix::DecryptedEvent decrypted = encryption->decrypt(roomId, event);
        if (decrypted.type == "m.room.encrypted")
            return event;
        // Moves out just the StoredEvent part; whatever else DecryptedEvent carries is dropped.
        return std::move(static_cast<platform::matrix::StoredEvent&>(decrypted));
    } catch (const std::exception&) {
        return event;
    }
}

} // namespace tessaly::core
