#include "devserver/room_params.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

struct Target {
    std::string userId;
    std::string deviceId;
    Json content;
};

// Devices of this server the messages go to; unknown users and devices are skipped.
std::vector<Target> targets(ServerState& state, const Json& messages)
{
    std::vector<Target> out;
    for (const auto& [userId, devices] : messages.items()) {
        if (!devices.is_object())
            badJson("'messages' must map users to objects of devices.");
        const User* user = state.accounts.find(userId);
        for (const auto& [deviceId, content] : devices.items()) {
            if (!content.is_object())
                badJson("To-device message contents must be objects.");
            if (!user)
                continue;
            if (deviceId != "*") {
                if (user->devices.contains(deviceId))
                    out.push_back({userId, deviceId, content});
                continue;
            }
            for (const auto& [id, device] : user->devices)
                out.push_back({userId, id, content});
        }
    }
    return out;
}

Reply sendToDevice(ServerState& state, const RequestContext& c)
{
    const std::string& txnId = tokenParam(c, "txnId");
    const std::string& type = c.param("eventType");
    if (!state.toDevice.isNewTransaction(c.userId, c.deviceId, txnId))
        return Reply::json(Json::object());
    const auto messages = optObject(c.body(), "messages");
    if (!messages)
        fail(400, "M_MISSING_PARAM", "Missing 'messages'.");
    const std::vector<Target> to = targets(state, *messages);
    state.toDevice.recordTransaction(c.userId, c.deviceId, txnId);
    // Moving the stream wakes the targets' waiting syncs.
    const std::int64_t pos = state.advance();
    for (const Target& target : to)
        state.toDevice.push(target.userId, target.deviceId, {pos, c.userId, type, target.content});
    return Reply::json(Json::object());
}

} // namespace

void addToDeviceRoutes(Router& router, ServerState& state)
{
    router.client("PUT", "sendToDevice/{eventType}/{txnId}", Access::User,
                  [&state](RequestContext& c) { return sendToDevice(state, c); });
}

} // namespace tessaly::devserver
