#pragma once

#include "devserver/identifiers.h"
#include "devserver/router.h"
#include "devserver/server_state.h"

namespace tessaly::devserver {

// Path parameters checked for shape before any lookup.
inline const std::string& roomIdParam(const RequestContext& context)
{
    const std::string& id = context.param("roomId");
    if (!isValidId(id, '!'))
        invalidParam("Invalid room id.");
    return id;
}

inline const std::string& userIdParam(const RequestContext& context)
{
    const std::string& id = context.param("userId");
    if (!isValidId(id, '@'))
        invalidParam("Invalid user id.");
    return id;
}

inline const std::string& eventIdParam(const RequestContext& context)
{
    const std::string& id = context.param("eventId");
    if (!isValidEventId(id))
        invalidParam("Invalid event id.");
    return id;
}

inline const std::string& tokenParam(const RequestContext& context, const char* name)
{
    const std::string& value = context.param(name);
    if (!isSafeToken(value))
        invalidParam(std::string("Invalid ") + name + ".");
    return value;
}

// Only the owner may touch a user's own data.
inline const std::string& ownUserParam(const RequestContext& context)
{
    const std::string& id = userIdParam(context);
    if (id != context.userId)
        forbidden("You cannot access another user's data.");
    return id;
}

// The room of the path, which the requesting user has joined.
inline Room& joinedRoom(ServerState& state, const RequestContext& context)
{
    Room& room = state.rooms.requireVisible(roomIdParam(context), context.userId);
    if (state.rooms.membership(room, context.userId) != "join")
        forbidden("You are not joined to this room.");
    return room;
}

// An event as a given device sees it: its own sends carry the transaction id.
inline Json clientEvent(const Event& event, const std::string& userId, const std::string& deviceId)
{
    Json json = event.json;
    if (!event.txnId.empty() && event.sender() == userId && event.deviceId == deviceId)
        json["unsigned"]["transaction_id"] = event.txnId;
    return json;
}

} // namespace tessaly::devserver
