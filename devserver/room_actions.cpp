/*
 * Carries out room changes on behalf of a user: permission checks read the room's current state,
 * then an event is stored that may become part of that state. The checks sit in the public
 * functions, while the local append makes none, which lets createRoom write a room's first events
 * before there are power levels to check against. Membership changes in an existing room go
 * through changeMembership, because sendEvent turns them down. A failed check throws, so the code
 * after it can rely on it.
 */
#include "devserver/room_actions.h"

#include "devserver/identifiers.h"
#include "devserver/json_fields.h"

namespace tessaly::devserver {
namespace {

// Takes a new position and event id for each call and checks no permissions. The state key is
// written whenever the draft has one, even an empty one, because its presence is what makes the
// store treat the event as state.
const Event& append(ServerState& state, Room& room, const std::string& sender, EventDraft draft)
{
    Json json = {{"type", draft.type}, {"sender", sender}, {"content", std::move(draft.content)}};
    if (draft.stateKey)
        json["state_key"] = *draft.stateKey;
    return state.rooms.append(room, std::move(json), state.advance(), state.eventTs(), state.ids.make("$"),
                              draft.deviceId, draft.txnId);
}

// The profile is copied in at the time of the change, so the event keeps the name the user had
// then. An unknown user yields the membership alone.
Json memberContent(ServerState& state, const std::string& userId, const std::string& membership)
{
    Json content = {{"membership", membership}};
    if (const User* user = state.accounts.find(userId)) {
        if (!user->displayName.empty())
            content["displayname"] = user->displayName;
        if (!user->avatarUrl.empty())
            content["avatar_url"] = user->avatarUrl;
    }
    return content;
}

// A member not listed under users has level 0: enough to send messages and invite, but short of
// the 50 for the room name and the 100 for encryption. A state type without an entry in events
// needs state_default, 50.
Json defaultPowerLevels(const std::string& creator)
{
    return {{"users", {{creator, 100}}},
            {"users_default", 0},
            {"events",
             {{"m.room.name", 50},
              {"m.room.avatar", 50},
              {"m.room.topic", 50},
              {"m.room.canonical_alias", 50},
              {"m.room.power_levels", 100},
              {"m.room.history_visibility", 100},
              {"m.room.encryption", 100},
              {"m.room.tombstone", 100},
              {"m.room.server_acl", 100}}},
            {"events_default", 0},
            {"state_default", 50},
            {"ban", 50},
            {"kick", 50},
            {"redact", 50},
            {"invite", 0},
            {"notifications", {{"room", 50}}}};
}

void requireJoined(const ServerState& state, const Room& room, const std::string& userId)
{
    if (state.rooms.membership(room, userId) != "join")
        forbidden("You are not joined to this room.");
}

// Redaction keeps only the keys that room rules depend on.
Json redactedContent(const std::string& type, const Json& content)
{
    static const std::map<std::string, std::vector<std::string>> kept = {
        {"m.room.member", {"membership", "join_authorised_via_users_server"}},
        {"m.room.create", {"creator", "room_version", "type"}},
        {"m.room.join_rules", {"join_rule", "allow"}},
        {"m.room.history_visibility", {"history_visibility"}},
        {"m.room.power_levels",
         {"ban", "events", "events_default", "invite", "kick", "redact", "state_default", "users", "users_default"}},
    };
    Json out = Json::object();
    const auto it = kept.find(type);
    // A type without an entry loses its whole content: a redacted m.room.message ends up as {},
    // while a redacted m.room.member keeps its membership, so the user stays in the room.
    if (it == kept.end())
        return out;
    for (const std::string& key : it->second) {
        if (content.contains(key))
            out[key] = content[key];
    }
    return out;
}

} // namespace

const Event& sendEvent(ServerState& state, Room& room, const std::string& sender, EventDraft draft)
{
    requireJoined(state, room, sender);
    if (draft.type == "m.room.member")
        forbidden("Use the membership endpoints to change memberships.");
    if (draft.type == "m.room.create")
        forbidden("A room has exactly one create event.");
    // The type's own entry decides first, then the default for state or for other events: with the
    // default levels m.room.topic needs 50 and m.room.message needs 0.
    if (state.rooms.powerLevel(room, sender) < state.rooms.requiredLevel(room, draft.type, draft.stateKey.has_value()))
        forbidden("Your power level is too low to send this event.");
    // A state key that starts with @ belongs to the user it names: someone at level 50 may set
    // state under their own id, but needs 100 for another user's.
    if (draft.stateKey && draft.stateKey->starts_with('@') && *draft.stateKey != sender
        && state.rooms.powerLevel(room, sender) < 100)
        forbidden("You cannot set state keyed to another user.");
    return append(state, room, sender, std::move(draft));
}

// The preset, the invites and the alias are checked before the first write, so a mistake in one of
// them leaves no room behind. The order of events after that matters: create and the creator's own
// join come first, and the invites last, since changeMembership requires the inviter to be joined.
std::string createRoom(ServerState& state, const std::string& creator, const Json& request)
{
    // An explicit preset wins over visibility here, but visibility alone decides the directory
    // listing: a public_chat preset without it makes a room that anyone can join and that is not
    // listed.
    const std::string preset = optString(request, "preset").value_or(
        optString(request, "visibility").value_or("private") == "public" ? "public_chat" : "private_chat");
    if (preset != "private_chat" && preset != "public_chat" && preset != "trusted_private_chat")
        invalidParam("Unknown preset.");
    const std::vector<std::string> invites = optStringList(request, "invite");
    for (const std::string& invitee : invites) {
        if (!isValidId(invitee, '@'))
            invalidParam("Invalid user id in invite.");
        if (!state.accounts.find(invitee))
            notFound("Unknown user " + invitee);
    }
    std::string alias;
    if (const auto aliasName = optString(request, "room_alias_name")) {
        alias = "#" + *aliasName + ":" + state.options.serverName;
        if (!isValidLocalpart(*aliasName))
            fail(400, "M_INVALID_PARAM", "Invalid alias name.");
        if (!state.rooms.resolveAlias(alias).empty())
            fail(400, "M_ROOM_IN_USE", "Alias already taken.");
    }
    const Json creationContent = optObject(request, "creation_content").value_or(Json::object());
    const Json initialState = request.value("initial_state", Json::array());
    if (!initialState.is_array())
        badJson("'initial_state' must be a list.");

    const std::string roomId = state.ids.make("!") + ":" + state.options.serverName;
    Room& room = state.rooms.create(roomId);
    room.inDirectory = optString(request, "visibility") == "public";
    Json create = creationContent;
    create["creator"] = creator;
    create["room_version"] = "10";
    append(state, room, creator, {"m.room.create", create, ""});
    append(state, room, creator, {"m.room.member", memberContent(state, creator, "join"), creator});

    Json levels = defaultPowerLevels(creator);
    if (preset == "trusted_private_chat") {
        for (const std::string& invitee : invites)
            levels["users"][invitee] = 100;
    }
    // update replaces whole top-level keys and does not merge inside them: an override of
    // {"events": {"m.room.name": 0}} drops the other entries of events, so m.room.encryption then
    // needs state_default, 50, instead of 100.
    if (const auto override = optObject(request, "power_level_content_override"))
        levels.update(*override);
    append(state, room, creator, {"m.room.power_levels", levels, ""});
    if (!alias.empty()) {
        state.rooms.addAlias(alias, roomId, creator);
        append(state, room, creator, {"m.room.canonical_alias", {{"alias", alias}}, ""});
    }
    const bool isPublic = preset == "public_chat";
    append(state, room, creator, {"m.room.join_rules", {{"join_rule", isPublic ? "public" : "invite"}}, ""});
    append(state, room, creator, {"m.room.history_visibility", {{"history_visibility", "shared"}}, ""});
    if (!isPublic)
        append(state, room, creator, {"m.room.guest_access", {{"guest_access", "can_join"}}, ""});
    // These follow the preset's events, so an entry with the same type and state key becomes the
    // current state, for example a history visibility of world_readable over shared. The request's
    // own name and topic come later still and win over entries here.
    for (const Json& item : initialState) {
        if (!item.is_object())
            badJson("initial_state entries must be objects.");
        const std::string type = requireString(item, "type");
        if (type == "m.room.member" || type == "m.room.create")
            badJson("initial_state cannot set memberships or create.");
        append(state, room, creator,
               {type, optObject(item, "content").value_or(Json::object()), optString(item, "state_key").value_or("")});
    }
    if (const auto name = optString(request, "name"))
        append(state, room, creator, {"m.room.name", {{"name", *name}}, ""});
    if (const auto topic = optString(request, "topic"))
        append(state, room, creator, {"m.room.topic", {{"topic", *topic}}, ""});
    const bool isDirect = optBool(request, "is_direct").value_or(false);
    for (const std::string& invitee : invites) {
        Json extra = Json::object();
        if (isDirect)
            extra["is_direct"] = true;
        changeMembership(state, room, creator, invitee, "invite", extra);
    }
    return roomId;
}

// Checks whether the target may go from the current membership to the new one, then records that
// as a member event sent by the actor and keyed to the target. The order of the leave branches
// matters: a user's own departure, then the lifting of a ban, and what remains is a kick.
void changeMembership(ServerState& state, Room& room, const std::string& actor, const std::string& target,
                      const std::string& membership, const Json& extra)
{
    RoomStore& rooms = state.rooms;
    const std::string current = rooms.membership(room, target);
    const int actorLevel = rooms.powerLevel(room, actor);
    const bool self = actor == target;
    if (membership == "join") {
        if (!self)
            forbidden("You can only join for yourself.");
        const bool isPublic = rooms.stateContent(room, "m.room.join_rules").value("join_rule", "") == "public";
        if (current == "ban")
            forbidden("You are banned from this room.");
        if (current != "invite" && current != "join" && !isPublic)
            forbidden("You are not invited to this room.");
    } else if (membership == "invite") {
        requireJoined(state, room, actor);
        if (!state.accounts.find(target))
            notFound("Unknown user.");
        if (actorLevel < rooms.actionLevel(room, "invite"))
            forbidden("Your power level is too low to invite.");
        if (current == "join" || current == "ban")
            forbidden("The user cannot be invited.");
    } else if (membership == "leave" && self) {
        // A banned user is not let through here, so they cannot lift their own ban by leaving.
        if (current != "join" && current != "invite" && current != "knock")
            forbidden("You are not in this room.");
    } else if (membership == "leave" && current == "ban") {
        requireJoined(state, room, actor);
        if (actorLevel < rooms.actionLevel(room, "ban"))
            forbidden("Your power level is too low to unban.");
    } else if (membership == "leave" || membership == "ban") {
        requireJoined(state, room, actor);
        const char* action = membership == "ban" ? "ban" : "kick";
        // The actor must also stand above the target: at level 50 they can remove a user at 0 but
        // not another at 50. A ban, unlike a kick, needs no current membership, so it can be set
        // before the user ever joins.
        if (actorLevel < rooms.actionLevel(room, action) || actorLevel <= rooms.powerLevel(room, target))
            forbidden(std::string("Your power level is too low to ") + action + ".");
        if (membership == "leave" && current != "join" && current != "invite")
            forbidden("The user is not in this room.");
    } else {
        invalidParam("Unknown membership.");
    }
    Json content = memberContent(state, target, membership);
    content.update(extra);
    append(state, room, actor, {"m.room.member", content, target});
    room.forgottenBy.erase(target);
}

// Stores a redaction event, then cuts the target's content down in place. The room's state keeps
// pointing at the same event id, so later reads see the cut content: a redacted m.room.name has no
// name left.
const Event& redactEvent(ServerState& state, Room& room, const std::string& actor, const std::string& eventId,
                         const Json& content, const std::string& deviceId, const std::string& txnId)
{
    requireJoined(state, room, actor);
    Event* target = state.rooms.event(eventId);
    // An event of another room gets the same answer as an unknown one, since the actor's rights
    // were checked for this room only.
    if (!target || target->json.value("room_id", "") != room.id)
        notFound("Unknown event.");
    if (target->sender() != actor && state.rooms.powerLevel(room, actor) < state.rooms.actionLevel(room, "redact"))
        forbidden("Your power level is too low to redact others' events.");
    Json json = {{"type", "m.room.redaction"}, {"sender", actor}, {"content", content}, {"redacts", eventId}};
    const Event& redaction = state.rooms.append(room, std::move(json), state.advance(), state.eventTs(),
                                                state.ids.make("$"), deviceId, txnId);
    // The redaction event is stored by value, so re-find the target.
    target = state.rooms.event(eventId);
    target->json["content"] = redactedContent(target->type(), target->json["content"]);
    target->json["unsigned"]["redacted_because"] = redaction.json;
    return redaction;
}

} // namespace tessaly::devserver
