#include "platform/matrix/room.h"

#include "platform/matrix/matrix_store.h"

namespace tessaly::platform::matrix {
namespace {

std::string stringField(const nlohmann::ordered_json& content, const char* key)
{
    const auto it = content.find(key);
    return it != content.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Room::Room(MatrixStore& store, std::string roomId) : store_(store), roomId_(std::move(roomId)) { }

std::optional<StoredEvent> Room::state(const std::string& type, const std::string& stateKey) const
{
    return store_.stateEvent(roomId_, type, stateKey);
}

std::string Room::contentString(const char* type, const char* key) const
{
    const std::optional<StoredEvent> event = state(type);
    return event ? stringField(event->content, key) : std::string();
}

std::string Room::name() const
{
    return contentString("m.room.name", "name");
}

std::string Room::topic() const
{
    return contentString("m.room.topic", "topic");
}

std::vector<RoomMember> Room::members() const
{
    std::vector<RoomMember> out;
    for (const StoredEvent& event : store_.roomState(roomId_)) {
        if (event.type != "m.room.member" || !event.stateKey)
            continue;
        const std::string membership = stringField(event.content, "membership");
        if (membership == "join" || membership == "invite")
            out.push_back({*event.stateKey, membership, stringField(event.content, "displayname")});
    }
    return out;
}

} // namespace tessaly::platform::matrix
