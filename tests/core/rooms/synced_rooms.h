/*
 * Builds a whole client around an in-memory store and puts sync answers straight into that store,
 * so code that needs a client and not just a store can be tested. Events made by syncEvent and
 * memberEvent go into the room object passed to sync().
 */
#pragma once

#include "platform/http/http_client.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace tessaly::testing {

using Json = nlohmann::ordered_json;

// Leave out stateKey for a timeline event; pass "" for state that has one value per room. The
// timestamp is fixed at 1, so it cannot be used to order events.
inline Json syncEvent(const std::string& id, const std::string& type, const std::string& sender, Json content,
                      std::optional<std::string> stateKey = std::nullopt, Json unsignedData = nullptr)
{
    Json out{{"event_id", id}, {"type", type}, {"sender", sender}, {"origin_server_ts", 1}, {"content", content}};
    if (stateKey)
        out["state_key"] = *stateKey;
    if (!unsignedData.is_null())
        out["unsigned"] = std::move(unsignedData);
    return out;
}

// The user is both the sender and the state key, as when people join by themselves.
inline Json memberEvent(const std::string& id, const std::string& userId, Json content, Json unsignedData = nullptr)
{
    return syncEvent(id, "m.room.member", userId, std::move(content), userId, std::move(unsignedData));
}

// Rooms as a sync left them in a client's in-memory store; no server is asked.
class SyncedRooms {
public:
    // The options are moved into the client, so the store is reached later through the client's
    // database().
    SyncedRooms()
    {
        platform::matrix::ClientOptions options;
        options.database = std::make_shared<platform::matrix::MatrixStore>(":memory:");
        options.http = std::make_shared<platform::http::HttpClient>();
        client_ = std::make_unique<platform::matrix::MatrixClient>(std::move(options));
    }

    // membership: "join", "invite" or "leave"; room: the sync's room object.
    platform::matrix::Room sync(const std::string& roomId, Json room, const std::string& membership = "join",
                                Json accountData = Json::array())
    {
        client_->database().applySync(platform::matrix::SyncChanges::parse(
            Json{{"next_batch", "s" + std::to_string(++batch_)},
                 {"account_data", {{"events", std::move(accountData)}}},
                 {"rooms", {{membership, {{roomId, std::move(room)}}}}}}));
        // The room must be known after the sync, since the result is dereferenced unchecked.
        return *client_->getRoomById(roomId);
    }

    platform::matrix::MatrixClient& client() { return *client_; }

private:
    std::unique_ptr<platform::matrix::MatrixClient> client_;
    int batch_ = 0;
};

} // namespace tessaly::testing
