/*
 * Fills a store on disk by feeding it hand-built sync answers, so tests read rooms through the
 * same parsing and storing as real syncs. The event helpers build the JSON that goes into those
 * answers. The QString printer sits in Qt's namespace because GoogleTest finds PrintTo through the
 * namespace of its argument.
 */
#pragma once

#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}
QT_END_NAMESPACE

namespace tessaly::testing {

using Json = nlohmann::ordered_json;

// An empty state key is still written, as events such as a room's name need one; only nullopt
// makes a plain timeline event.
inline Json roomEvent(const std::string& id, const std::string& type, const std::string& sender, long long ts,
                      Json content, std::optional<std::string> stateKey = std::nullopt)
{
    Json out{{"event_id", id}, {"type", type}, {"sender", sender}, {"origin_server_ts", ts}, {"content", content}};
    if (stateKey)
        out["state_key"] = *stateKey;
    return out;
}

inline Json textEvent(const std::string& id, const std::string& sender, long long ts, const std::string& body)
{
    return roomEvent(id, "m.room.message", sender, ts, {{"msgtype", "m.text"}, {"body", body}});
}

// Rooms of a store filled through sync answers, as the client holds them.
class StoredRooms {
public:
    // room: the joined room's sync object (state, timeline, summary, ...).
    platform::matrix::Room join(const std::string& roomId, Json room, Json accountData = Json::array())
    {
        // The batch number goes up before it is used, so the first sync is "s1" and each later one
        // gets a new token.
        Json sync{{"next_batch", "s" + std::to_string(++batch_)}, {"rooms", {{"join", {{roomId, std::move(room)}}}}}};
        if (!accountData.empty())
            sync["account_data"] = {{"events", std::move(accountData)}};
        store_.applySync(platform::matrix::SyncChanges::parse(sync));
        return platform::matrix::Room(store_, roomId);
    }

    // state: the stripped state events an invitation carries.
    platform::matrix::Room invite(const std::string& roomId, Json state)
    {
        // Shares the counter with join, so tokens stay distinct when the two are mixed.
        const Json sync{{"next_batch", "s" + std::to_string(++batch_)},
                        {"rooms", {{"invite", {{roomId, {{"invite_state", {{"events", std::move(state)}}}}}}}}}};
        store_.applySync(platform::matrix::SyncChanges::parse(sync));
        return platform::matrix::Room(store_, roomId);
    }

    platform::matrix::MatrixStore& store() { return store_; }

private:
    // The directory must come before the store, which opens its file inside it; in reverse, the
    // store closes before the directory is removed.
    QTemporaryDir dir_;
    platform::matrix::MatrixStore store_{dir_.filePath("rooms.db").toStdString()};
    int batch_ = 0;
};

} // namespace tessaly::testing
