#include "devserver/room_params.h"
#include "devserver/routes.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr long long kMaxTypingMs = 120000;

void setReceipt(ServerState& state, Room& room, const std::string& userId, const std::string& type,
                const std::string& eventId, const std::string& threadId)
{
    if (type != "m.read" && type != "m.read.private" && type != "m.fully_read")
        invalidParam("Unknown receipt type.");
    const Event* event = state.rooms.event(eventId);
    if (!event || event->json.value("room_id", "") != room.id)
        notFound("Unknown event.");
    if (type == "m.fully_read") {
        state.accounts.require(userId).roomAccountData[room.id]["m.fully_read"] = {{{"event_id", eventId}},
                                                                                 state.advance()};
        return;
    }
    room.receipts[userId][type + "|" + threadId] = {eventId, state.ids.nowMs(), state.advance(), threadId};
}

Reply typing(ServerState& state, RequestContext& c)
{
    if (userIdParam(c) != c.userId)
        forbidden("You can only set your own typing state.");
    Room& room = joinedRoom(state, c);
    const Json body = c.body();
    const auto isTyping = optBool(body, "typing");
    if (!isTyping)
        fail(400, "M_MISSING_PARAM", "Missing 'typing'.");
    if (*isTyping)
        room.typingUntil[c.userId] = steadyNowMs() + std::clamp(optInt(body, "timeout").value_or(30000), 0LL, kMaxTypingMs);
    else
        room.typingUntil.erase(c.userId);
    room.typingPos = state.advance();
    return Reply::json(Json::object());
}

Reply putPresence(ServerState& state, RequestContext& c)
{
    const Json body = c.body();
    const std::string presence = requireString(body, "presence");
    if (presence != "online" && presence != "offline" && presence != "unavailable")
        invalidParam("Unknown presence.");
    User& user = state.accounts.require(ownUserParam(c));
    user.presence = presence;
    user.statusMsg = optString(body, "status_msg").value_or("");
    user.lastActiveTs = state.ids.nowMs();
    user.presencePos = state.advance();
    return Reply::json(Json::object());
}

} // namespace

void addEphemeralRoutes(Router& router, ServerState& state)
{
    router.client("POST", "rooms/{roomId}/receipt/{receiptType}/{eventId}", Access::User, [&state](RequestContext& c) {
        const std::string& eventId = eventIdParam(c);
        Room& room = joinedRoom(state, c);
        const std::string threadId = optString(c.body(), "thread_id").value_or("");
        setReceipt(state, room, c.userId, c.param("receiptType"), eventId, threadId);
        return Reply::json(Json::object());
    });
    router.client("POST", "rooms/{roomId}/read_markers", Access::User, [&state](RequestContext& c) {
        Room& room = joinedRoom(state, c);
        const Json body = c.body();
        for (const char* type : {"m.fully_read", "m.read", "m.read.private"}) {
            if (const auto eventId = optString(body, type)) {
                if (!isValidEventId(*eventId))
                    invalidParam("Invalid event id.");
                setReceipt(state, room, c.userId, type, *eventId, "");
            }
        }
        return Reply::json(Json::object());
    });
    router.client("PUT", "rooms/{roomId}/typing/{userId}", Access::User, [&state](RequestContext& c) { return typing(state, c); });
    router.client("PUT", "presence/{userId}/status", Access::User, [&state](RequestContext& c) { return putPresence(state, c); });
    router.client("GET", "presence/{userId}/status", Access::User, [&state](RequestContext& c) {
        const User& user = state.accounts.require(userIdParam(c));
        Json out = {{"presence", user.presence},
                    {"last_active_ago", std::max<std::int64_t>(0, state.ids.nowMs() - user.lastActiveTs)},
                    {"currently_active", user.presence == "online"}};
        if (!user.statusMsg.empty())
            out["status_msg"] = user.statusMsg;
        return Reply::json(out);
    });
}

} // namespace tessaly::devserver
