#include "devserver/identifiers.h"
#include "devserver/room_params.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

// The read-only user query of the homeserver administration API, for server admins only.
Reply adminUser(ServerState& state, RequestContext& context)
{
    if (!state.accounts.require(context.userId).admin)
        forbidden("You are not a server admin.");
    const User& user = state.accounts.require(userIdParam(context));
    Json devices = Json::array();
    for (const auto& [id, device] : user.devices)
        devices.push_back({{"device_id", id}, {"display_name", device.displayName}});
    return Reply::json({{"name", user.id},
                        {"displayname", user.displayName},
                        {"avatar_url", user.avatarUrl.empty() ? Json() : Json(user.avatarUrl)},
                        {"admin", user.admin},
                        {"deactivated", false},
                        {"locked", false},
                        {"creation_ts", user.createdTs},
                        {"user_type", nullptr},
                        {"threepids", Json::array()},
                        {"external_ids", Json::array()},
                        {"devices", devices}});
}

Reply resolveAlias(ServerState& state, RequestContext& context)
{
    const std::string& alias = context.param("alias");
    if (!isValidId(alias, '#'))
        invalidParam("Invalid room alias.");
    const std::string roomId = state.rooms.resolveAlias(alias);
    if (roomId.empty())
        notFound("Room alias not found.");
    return Reply::json({{"room_id", roomId}, {"servers", Json::array({state.options.serverName})}});
}

// Profile fields beyond the display name and the avatar, with any JSON value.
void addCustomProfileFieldRoutes(Router& router, ServerState& state)
{
    router.client("GET", "profile/{userId}/{field}", Access::Public, [&state](RequestContext& c) {
        const User& user = state.accounts.require(userIdParam(c));
        const std::string& field = c.param("field");
        if (!user.profileFields.contains(field))
            notFound("Profile field not set.");
        return Reply::json({{field, user.profileFields.at(field)}});
    });
    router.client("PUT", "profile/{userId}/{field}", Access::User, [&state](RequestContext& c) {
        User& user = state.accounts.require(ownUserParam(c));
        const std::string& field = c.param("field");
        const Json body = c.body();
        if (!body.contains(field))
            fail(400, "M_MISSING_PARAM", "The body names no value for the field.");
        user.profileFields[field] = body.at(field);
        return Reply::json(Json::object());
    });
}

} // namespace

void addPeopleRoutes(Router& router, ServerState& state)
{
    for (const char* path : {"/_synapse/admin/v2/users/{userId}", "/_devserver/admin/v2/users/{userId}"})
        router.add("GET", path, Access::User, [&state](RequestContext& c) { return adminUser(state, c); });
    router.client("GET", "directory/room/{alias}", Access::Public,
                  [&state](RequestContext& c) { return resolveAlias(state, c); });
    addCustomProfileFieldRoutes(router, state);
}

} // namespace tessaly::devserver
