#include "devserver/json_fields.h"
#include "devserver/room_params.h"
#include "devserver/routes.h"

#include <memory>

namespace tessaly::devserver {

// Reports go to nobody here: each is kept, in arrival order, for a test to read.
void addReportRoutes(Router& router, ServerState& state)
{
    auto reports = std::make_shared<Json>(Json::array());
    router.client("POST", "rooms/{roomId}/report/{eventId}", Access::User, [&state, reports](RequestContext& c) {
        Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
        const std::string& eventId = eventIdParam(c);
        const Event* event = state.rooms.event(eventId);
        if (!event || event->json.value("room_id", "") != room.id)
            notFound("Event not found.");
        Json report = {{"room_id", room.id}, {"event_id", eventId}, {"user_id", c.userId}};
        if (const auto reason = optString(c.body(), "reason"))
            report["reason"] = *reason;
        reports->push_back(std::move(report));
        return Reply::json(Json::object());
    });
    router.add("GET", "/_devserver/reports/v1/reports", Access::Public,
               [reports](RequestContext&) { return Reply::json({{"reports", *reports}}); });
}

} // namespace tessaly::devserver
