#pragma once

#include "core/rooms/stored_event_decryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/support/await_task.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::core {

// The room's first 50 events as the server holds them, oldest first, each
// its id and body; encrypted ones read with the keys the client holds.
inline std::vector<std::pair<std::string, std::string>> serverBodies(platform::matrix::MatrixClient& client,
                                                                     const QString& roomId)
{
    const std::string room = roomId.toStdString();
    const nlohmann::ordered_json page =
        testing::awaitTask(client.api()->messages(room, std::nullopt, platform::matrix::Direction::Forward, 50));
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const nlohmann::ordered_json& event : page["chunk"]) {
        const platform::matrix::StoredEvent read =
            decryptWithHeldKeys(&client, room, platform::matrix::parseEvent(event));
        bodies.emplace_back(read.eventId, read.content.value("body", ""));
    }
    return bodies;
}

// The ids of those events with that body.
inline std::vector<std::string> serverIdsWithBody(platform::matrix::MatrixClient& client, const QString& roomId,
                                                  const std::string& body)
{
    std::vector<std::string> ids;
    for (const auto& [id, text] : serverBodies(client, roomId))
        if (text == body)
            ids.push_back(id);
    return ids;
}

} // namespace tessaly::core
