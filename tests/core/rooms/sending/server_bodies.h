#pragma once

#include "core/rooms/stored_event_decryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/support/await_task.h"

#include <QString>
#include <string>
#include <vector>

namespace tessaly::core {

// The ids of the room's last 50 events with that body as the server holds
// them, oldest first; encrypted ones read with the keys the client holds.
inline std::vector<std::string> serverIdsWithBody(platform::matrix::MatrixClient& client, const QString& roomId,
                                                  const std::string& body)
{
    const std::string room = roomId.toStdString();
    const nlohmann::ordered_json page =
        testing::awaitTask(client.api()->messages(room, std::nullopt, platform::matrix::Direction::Forward, 50));
    std::vector<std::string> ids;
    for (const nlohmann::ordered_json& event : page["chunk"]) {
        const platform::matrix::StoredEvent read =
            decryptWithHeldKeys(&client, room, platform::matrix::parseEvent(event));
        if (read.content.value("body", "") == body)
            ids.push_back(read.eventId);
    }
    return ids;
}

} // namespace tessaly::core
