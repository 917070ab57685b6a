#include "devserver/room_actions.h"
#include "devserver/room_params.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

Reply join(ServerState& state, const std::string& target, const std::string& userId)
{
    std::string roomId = target;
    if (target.starts_with('#')) {
        if (!isValidId(target, '#'))
            invalidParam("Invalid room alias.");
        roomId = state.rooms.resolveAlias(target);
        if (roomId.empty())
            notFound("Unknown room alias.");
    } else if (!isValidId(target, '!')) {
        invalidParam("Invalid room id or alias.");
    }
    Room* room = state.rooms.find(roomId);
    if (!room)
        notFound("Unknown room.");
    changeMembership(state, *room, userId, userId, "join");
    return Reply::json({{"room_id", roomId}});
}

// invite, kick, ban, unban: a target user and an optional reason.
Handler memberAction(ServerState& state, const char* membership, bool unban = false)
{
    return [&state, membership, unban](RequestContext& c) {
        const Json body = c.body();
        const std::string target = requireString(body, "user_id");
        if (!isValidId(target, '@'))
            invalidParam("Invalid user id.");
        Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
        if (unban && state.rooms.membership(room, target) != "ban")
            forbidden("The user is not banned.");
        Json extra = Json::object();
        if (const auto reason = optString(body, "reason"))
            extra["reason"] = *reason;
        changeMembership(state, room, c.userId, target, membership, extra);
        return Reply::json(Json::object());
    };
}

Reply putState(ServerState& state, RequestContext& c, const std::string& stateKey)
{
    Room& room = joinedRoom(state, c);
    const std::string& type = c.param("eventType");
    const Json content = c.body();
    if (type == "m.room.member") {
        if (stateKey != c.userId || optString(content, "membership").value_or("") != "join")
            forbidden("Only your own join event can be updated here.");
        changeMembership(state, room, c.userId, c.userId, "join", content);
        return Reply::json({{"event_id", state.rooms.stateEvent(room, type, stateKey)->id()}});
    }
    const Event& event = sendEvent(state, room, c.userId, {type, content, stateKey, c.deviceId, ""});
    return Reply::json({{"event_id", event.id()}});
}

Reply getState(ServerState& state, RequestContext& c, const std::string& stateKey)
{
    Room& room = state.rooms.requireReadable(roomIdParam(c), c.userId);
    const Event* event = state.rooms.stateEvent(room, c.param("eventType"), stateKey);
    if (!event)
        notFound("Event not found.");
    if (c.queryValue("format").value_or("content") == "event")
        return Reply::json(event->json);
    return Reply::json(event->json["content"]);
}

// A test's faults for a newly sent event: stored late (a slow server that
// a restart can interrupt) and answered then, or stored and never answered.
Reply sendWithFaults(ServerState& state, const RequestContext& c, EventDraft draft)
{
    const std::string roomId = roomIdParam(c);
    const std::string sender = c.userId;
    auto store = [&state, roomId, sender, draft] {
        Room* room = state.rooms.find(roomId);
        if (!room)
            return HttpResponse::json(404, {{"errcode", "M_NOT_FOUND"}, {"error", "Room not found."}});
        // A repeat under the same transaction id stored while this one waited: answered with that event.
        if (const std::string stored = state.rooms.sentEvent(sender, draft.deviceId, draft.txnId);
            !draft.txnId.empty() && !stored.empty())
            return HttpResponse::json(200, {{"event_id", stored}});
        try {
            return HttpResponse::json(200, {{"event_id", sendEvent(state, *room, sender, draft).id()}});
        } catch (const MatrixError& error) {
            return HttpResponse::error(error);
        }
    };
    if (state.options.sendDelayMs == 0) {
        HttpResponse response = store();
        response.dropConnection = state.options.sendDropConnection;
        return response;
    }
    Reply reply(HttpResponse{});
    reply.waitMs = state.options.sendDelayMs;
    reply.poll = [store, drop = state.options.sendDropConnection](bool timedOut) -> std::optional<HttpResponse> {
        if (!timedOut)
            return std::nullopt;
        HttpResponse response = store();
        response.dropConnection = drop;
        return response;
    };
    return reply;
}

Reply send(ServerState& state, RequestContext& c)
{
    const std::string& txnId = tokenParam(c, "txnId");
    joinedRoom(state, c);
    const std::string previous = state.rooms.sentEvent(c.userId, c.deviceId, txnId);
    if (!previous.empty())
        return Reply::json({{"event_id", previous}});
    return sendWithFaults(state, c, {c.param("eventType"), c.body(), std::nullopt, c.deviceId, txnId});
}

Reply redact(ServerState& state, RequestContext& c)
{
    const std::string& txnId = tokenParam(c, "txnId");
    const std::string& eventId = eventIdParam(c);
    Room& room = joinedRoom(state, c);
    const std::string previous = state.rooms.sentEvent(c.userId, c.deviceId, txnId);
    if (!previous.empty())
        return Reply::json({{"event_id", previous}});
    Json content = Json::object();
    if (const auto reason = optString(c.body(), "reason"))
        content["reason"] = *reason;
    return Reply::json({{"event_id", redactEvent(state, room, c.userId, eventId, content, c.deviceId, txnId).id()}});
}

Reply members(ServerState& state, RequestContext& c, bool joinedOnly)
{
    Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
    if (joinedOnly) {
        Json joined = Json::object();
        for (const std::string& userId : state.rooms.members(room, "join")) {
            const Json content = state.rooms.stateContent(room, "m.room.member", userId);
            Json profile = Json::object();
            if (content.contains("displayname"))
                profile["display_name"] = content["displayname"];
            if (content.contains("avatar_url"))
                profile["avatar_url"] = content["avatar_url"];
            joined[userId] = profile;
        }
        return Reply::json({{"joined", joined}});
    }
    const auto membershipFilter = c.queryValue("membership");
    const auto notMembership = c.queryValue("not_membership");
    Json chunk = Json::array();
    for (const auto& [key, eventId] : room.state) {
        if (key.first != "m.room.member")
            continue;
        const std::string membership = state.rooms.membership(room, key.second);
        if ((membershipFilter && membership != *membershipFilter) || (notMembership && membership == *notMembership))
            continue;
        chunk.push_back(state.rooms.event(eventId)->json);
    }
    return Reply::json({{"chunk", chunk}});
}

} // namespace

void addRoomRoutes(Router& router, ServerState& state)
{
    router.client("POST", "createRoom", Access::User, [&state](RequestContext& c) {
        return Reply::json({{"room_id", createRoom(state, c.userId, c.body())}});
    });
    router.client("POST", "join/{roomIdOrAlias}", Access::User, [&state](RequestContext& c) {
        c.body();
        return join(state, c.param("roomIdOrAlias"), c.userId);
    });
    router.client("POST", "rooms/{roomId}/join", Access::User, [&state](RequestContext& c) {
        c.body();
        return join(state, roomIdParam(c), c.userId);
    });
    router.client("POST", "rooms/{roomId}/leave", Access::User, [&state](RequestContext& c) {
        c.body();
        Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
        changeMembership(state, room, c.userId, c.userId, "leave");
        return Reply::json(Json::object());
    });
    router.client("POST", "rooms/{roomId}/forget", Access::User, [&state](RequestContext& c) {
        Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
        const std::string membership = state.rooms.membership(room, c.userId);
        if (membership == "join" || membership == "invite")
            fail(400, "M_UNKNOWN", "Leave the room before forgetting it.");
        room.forgottenBy.insert(c.userId);
        return Reply::json(Json::object());
    });
    router.client("POST", "rooms/{roomId}/invite", Access::User, memberAction(state, "invite"));
    router.client("POST", "rooms/{roomId}/kick", Access::User, memberAction(state, "leave"));
    router.client("POST", "rooms/{roomId}/ban", Access::User, memberAction(state, "ban"));
    router.client("POST", "rooms/{roomId}/unban", Access::User, memberAction(state, "leave", true));
    router.client("PUT", "rooms/{roomId}/send/{eventType}/{txnId}", Access::User,
                  [&state](RequestContext& c) { return send(state, c); });
    router.client("PUT", "rooms/{roomId}/state/{eventType}", Access::User,
                  [&state](RequestContext& c) { return putState(state, c, ""); });
    router.client("PUT", "rooms/{roomId}/state/{eventType}/{stateKey}", Access::User,
                  [&state](RequestContext& c) { return putState(state, c, c.param("stateKey")); });
    router.client("GET", "rooms/{roomId}/state/{eventType}", Access::User,
                  [&state](RequestContext& c) { return getState(state, c, ""); });
    router.client("GET", "rooms/{roomId}/state/{eventType}/{stateKey}", Access::User,
                  [&state](RequestContext& c) { return getState(state, c, c.param("stateKey")); });
    router.client("GET", "rooms/{roomId}/state", Access::User, [&state](RequestContext& c) {
        Room& room = state.rooms.requireReadable(roomIdParam(c), c.userId);
        Json events = Json::array();
        for (const auto& [key, eventId] : room.state)
            events.push_back(state.rooms.event(eventId)->json);
        return Reply::json(events);
    });
    router.client("PUT", "rooms/{roomId}/redact/{eventId}/{txnId}", Access::User,
                  [&state](RequestContext& c) { return redact(state, c); });
    router.client("GET", "joined_rooms", Access::User, [&state](RequestContext& c) {
        Json joined = Json::array();
        for (Room* room : state.rooms.all()) {
            if (state.rooms.membership(*room, c.userId) == "join")
                joined.push_back(room->id);
        }
        return Reply::json({{"joined_rooms", joined}});
    });
    router.client("GET", "rooms/{roomId}/members", Access::User,
                  [&state](RequestContext& c) { return members(state, c, false); });
    router.client("GET", "rooms/{roomId}/joined_members", Access::User,
                  [&state](RequestContext& c) { return members(state, c, true); });
}

} // namespace tessaly::devserver
