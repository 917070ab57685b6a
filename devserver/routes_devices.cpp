#include "devserver/identifiers.h"
#include "devserver/routes.h"
#include "devserver/user_auth.h"

namespace tessaly::devserver {
namespace {

Json deviceJson(const std::string& userId, const Device& device)
{
    Json out = {{"device_id", device.id}, {"last_seen_ip", "127.0.0.1"}, {"last_seen_ts", device.lastSeenTs},
                {"user_id", userId}};
    if (!device.displayName.empty())
        out["display_name"] = device.displayName;
    return out;
}

const std::string& deviceParam(const RequestContext& context)
{
    const std::string& id = context.param("deviceId");
    if (!isSafeToken(id))
        invalidParam("Invalid device id.");
    return id;
}

void deleteDevices(ServerState& state, const RequestContext& context, const std::vector<std::string>& ids)
{
    for (const std::string& id : ids) {
        if (!isSafeToken(id))
            invalidParam("Invalid device id.");
    }
    // Deleting devices needs the account password again.
    requireOwnPassword(state, context.userId, context.body());
    for (const std::string& id : ids)
        state.removeDevice(context.userId, id);
}

} // namespace

void addDeviceRoutes(Router& router, ServerState& state)
{
    router.client("GET", "devices", Access::User, [&state](RequestContext& c) {
        Json devices = Json::array();
        for (const auto& [id, device] : state.accounts.require(c.userId).devices)
            devices.push_back(deviceJson(c.userId, device));
        return Reply::json({{"devices", devices}});
    });
    router.client("GET", "devices/{deviceId}", Access::User, [&state](RequestContext& c) {
        const auto& devices = state.accounts.require(c.userId).devices;
        const auto it = devices.find(deviceParam(c));
        if (it == devices.end())
            notFound("Unknown device.");
        return Reply::json(deviceJson(c.userId, it->second));
    });
    router.client("PUT", "devices/{deviceId}", Access::User, [&state](RequestContext& c) {
        auto& devices = state.accounts.require(c.userId).devices;
        const auto it = devices.find(deviceParam(c));
        if (it == devices.end())
            notFound("Unknown device.");
        if (const auto name = optString(c.body(), "display_name"))
            it->second.displayName = *name;
        return Reply::json(Json::object());
    });
    router.client("DELETE", "devices/{deviceId}", Access::User, [&state](RequestContext& c) {
        if (!state.accounts.require(c.userId).devices.contains(deviceParam(c)))
            notFound("Unknown device.");
        deleteDevices(state, c, {c.param("deviceId")});
        return Reply::json(Json::object());
    });
    router.client("POST", "delete_devices", Access::User, [&state](RequestContext& c) {
        deleteDevices(state, c, optStringList(c.body(), "devices"));
        return Reply::json(Json::object());
    });
}

} // namespace tessaly::devserver
