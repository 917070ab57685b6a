/*
 * Serves lookups about users and rooms: the admin view of a user, room aliases, and custom profile
 * fields. Aliases pass through state.rooms, where registerAlias records the creator that
 * removeAlias later checks. Handlers check their input and the caller's rights before they change
 * anything, and they rely on the failure helpers not returning.
 */
#include "devserver/identifiers.h"
#include "devserver/room_params.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

// The read-only user query of the homeserver administration API, for server admins only.
Reply adminUser(ServerState& state, RequestContext& context)
{
    // Checked before the requested user is looked up, so a caller without admin rights gets the
    // same refusal whether or not that user exists.
    if (!state.accounts.require(context.userId).admin)
        forbidden("You are not a server admin.");
    const User& user = state.accounts.require(userIdParam(context));
    Json devices = Json::array();
    for (const auto& [id, device] : user.devices)
        devices.push_back({{"device_id", id}, {"display_name", device.displayName}});
    // An unset avatar is sent as null, not as an empty string. The deactivated, locked, user_type,
    // threepids and external_ids entries are constants, not read from the account.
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
    // An empty room id is how the lookup reports an unknown alias.
    const std::string roomId = state.rooms.resolveAlias(alias);
    if (roomId.empty())
        notFound("Room alias not found.");
    return Reply::json({{"room_id", roomId}, {"servers", Json::array({state.options.serverName})}});
}

// Returns the checked alias for the calls that change the directory. The reference points at the
// request's own parameter, so it must not be kept beyond the request.
const std::string& localAlias(ServerState& state, RequestContext& context)
{
    const std::string& alias = context.param("alias");
    if (!isValidId(alias, '#'))
        invalidParam("Invalid room alias.");
    // Cut at the first colon, so a server name with a port stays whole: "#lobby:localhost:8008"
    // yields "localhost:8008".
    if (alias.substr(alias.find(':') + 1) != state.options.serverName)
        invalidParam("Room alias must be local.");
    return alias;
}

// As real servers do: a taken alias is refused, and only a member may name a room.
Reply registerAlias(ServerState& state, RequestContext& context)
{
    const std::string& alias = localAlias(state, context);
    const std::string roomId = requireString(context.body(), "room_id");
    Room* room = state.rooms.find(roomId);
    if (!room)
        notFound("Unknown room.");
    // Comes before the check for a taken alias, so someone outside the room gets the 403 even when
    // the alias already exists.
    if (state.rooms.membership(*room, context.userId) != "join")
        forbidden("You must be in the room to create an alias for it.");
    if (!state.rooms.resolveAlias(alias).empty())
        fail(409, "M_UNKNOWN", "Room alias " + alias + " already exists.");
    // The caller is stored as the creator, which later lets them remove the alias whatever their
    // power level.
    state.rooms.addAlias(alias, roomId, context.userId);
    return Reply::json(Json::object());
}

// The alias's creator, or who may set the room's canonical alias, removes it.
Reply removeAlias(ServerState& state, RequestContext& context)
{
    const std::string& alias = localAlias(state, context);
    const std::string roomId = state.rooms.resolveAlias(alias);
    if (roomId.empty())
        notFound("Room alias not found.");
    const Room* room = state.rooms.find(roomId);
    // The creator passes even if the room cannot be found; for anyone else a missing room means
    // no. The level is compared inclusively: where 50 is required, 50 is enough and 49 is not.
    const bool mayRemove = state.rooms.aliasCreator(alias) == context.userId ||
                           (room && state.rooms.powerLevel(*room, context.userId) >=
                                        state.rooms.requiredLevel(*room, "m.room.canonical_alias", true));
    if (!mayRemove)
        forbidden("You don't have permission to delete the alias.");
    state.rooms.removeAlias(alias);
    return Reply::json(Json::object());
}

// Profile fields beyond the display name and the avatar, with any JSON value.
void addCustomProfileFieldRoutes(Router& router, ServerState& state)
{
    // Reads profileFields alone; the display name and avatar are separate members of User that
    // profileJson merges in.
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
        // The value has to sit under the field's own name: a PUT to m.tz needs a body such as
        // {"m.tz": "Europe/Paris"}. Only the key's presence is tested, so null is stored like
        // other values, and further keys are ignored.
        if (!body.contains(field))
            fail(400, "M_MISSING_PARAM", "The body names no value for the field.");
        user.profileFields[field] = body.at(field);
        return Reply::json(Json::object());
    });
}

} // namespace

void addPeopleRoutes(Router& router, ServerState& state)
{
    // One handler answers under both paths, so the two give the same reply.
    for (const char* path : {"/_synapse/admin/v2/users/{userId}", "/_devserver/admin/v2/users/{userId}"})
        router.add("GET", path, Access::User, [&state](RequestContext& c) { return adminUser(state, c); });
    // Resolving an alias needs no sign-in, while creating and removing one do, since both depend
    // on who is calling.
    router.client("GET", "directory/room/{alias}", Access::Public,
                  [&state](RequestContext& c) { return resolveAlias(state, c); });
    router.client("PUT", "directory/room/{alias}", Access::User,
                  [&state](RequestContext& c) { return registerAlias(state, c); });
    router.client("DELETE", "directory/room/{alias}", Access::User,
                  [&state](RequestContext& c) { return removeAlias(state, c); });
    addCustomProfileFieldRoutes(router, state);
}

} // namespace tessaly::devserver
