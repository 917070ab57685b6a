#include "devserver/identifiers.h"
#include "devserver/key_backup_store.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

// What a keys request names: every room, one room, or one session of it.
struct Scope {
    std::optional<std::string> roomId;
    std::optional<std::string> sessionId;
};

Scope scopeOf(const RequestContext& c)
{
    Scope scope;
    if (c.params.contains("roomId")) {
        scope.roomId = c.param("roomId");
        if (!isValidId(*scope.roomId, '!'))
            invalidParam("Invalid room id.");
    }
    if (c.params.contains("sessionId")) {
        scope.sessionId = c.param("sessionId");
        if (scope.sessionId->empty())
            invalidParam("Invalid session id.");
    }
    return scope;
}

Json versionJson(const std::string& name, const BackupVersion& version)
{
    return {{"algorithm", version.algorithm},
            {"auth_data", version.authData},
            {"count", version.count()},
            {"etag", std::to_string(version.etag)},
            {"version", name}};
}

Json countsJson(const BackupVersion& version)
{
    return {{"etag", std::to_string(version.etag)}, {"count", version.count()}};
}

BackupVersion& requireVersion(ServerState& state, const RequestContext& c, const std::string& name)
{
    BackupVersion* version = state.keyBackups.find(c.userId, name);
    if (!version)
        notFound("Unknown backup version.");
    return *version;
}

std::string versionQuery(const RequestContext& c)
{
    const auto version = c.queryValue("version");
    if (!version)
        fail(400, "M_MISSING_PARAM", "Missing 'version'.");
    return *version;
}

// Keys go only into the current version, so that a client holding an old one learns of the new.
BackupVersion& writableVersion(ServerState& state, const RequestContext& c)
{
    const std::string wanted = versionQuery(c);
    const std::string current = state.keyBackups.currentVersion(c.userId);
    if (current.empty())
        notFound("No backup version exists.");
    if (wanted != current) {
        throw MatrixError(403, "M_WRONG_ROOM_KEYS_VERSION", "Wrong backup version.",
                          {{"current_version", current}});
    }
    return requireVersion(state, c, current);
}

Reply createVersion(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    const std::string algorithm = requireString(body, "algorithm");
    const auto authData = optObject(body, "auth_data");
    if (algorithm.empty())
        invalidParam("'algorithm' must not be empty.");
    if (!authData)
        fail(400, "M_MISSING_PARAM", "Missing 'auth_data'.");
    return Reply::json({{"version", state.keyBackups.create(c.userId, algorithm, *authData)}});
}

Reply updateVersion(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    const std::string algorithm = requireString(body, "algorithm");
    const auto authData = optObject(body, "auth_data");
    const auto named = optString(body, "version");
    if (!authData)
        fail(400, "M_MISSING_PARAM", "Missing 'auth_data'.");
    if (named && *named != c.param("version"))
        invalidParam("The body names another version than the path.");
    BackupVersion& version = requireVersion(state, c, c.param("version"));
    if (algorithm != version.algorithm)
        invalidParam("The algorithm of a backup version cannot change.");
    version.authData = *authData;
    return Reply::json(Json::object());
}

// One session's backup as sent, once its fields have the right types.
Json backupKey(const Json& data)
{
    if (!data.is_object())
        badJson("Session backups must be objects.");
    const auto firstIndex = optInt(data, "first_message_index");
    const auto forwarded = optInt(data, "forwarded_count");
    const auto verified = optBool(data, "is_verified");
    const auto sessionData = optObject(data, "session_data");
    if (!firstIndex || !forwarded || !verified || !sessionData)
        badJson("Session backups need first_message_index, forwarded_count, is_verified and session_data.");
    if (*firstIndex < 0 || *forwarded < 0)
        invalidParam("Message indexes and forward counts cannot be negative.");
    return data;
}

// roomId -> sessionId -> data, from the body shape of the scope.
std::map<std::string, std::map<std::string, Json>> uploadedKeys(const Scope& scope, const Json& body)
{
    std::map<std::string, std::map<std::string, Json>> out;
    const auto addSessions = [&](const std::string& roomId, const Json& room) {
        if (!room.is_object())
            badJson("Rooms must be objects with 'sessions'.");
        const auto sessions = optObject(room, "sessions");
        if (!sessions)
            badJson("Missing 'sessions'.");
        for (const auto& [sessionId, data] : sessions->items())
            out[roomId][sessionId] = backupKey(data);
    };
    if (scope.sessionId) {
        out[*scope.roomId][*scope.sessionId] = backupKey(body);
    } else if (scope.roomId) {
        addSessions(*scope.roomId, body);
    } else {
        const auto rooms = optObject(body, "rooms");
        if (!rooms)
            badJson("Missing 'rooms'.");
        for (const auto& [roomId, room] : rooms->items()) {
            if (!isValidId(roomId, '!'))
                invalidParam("Invalid room id " + roomId + ".");
            addSessions(roomId, room);
        }
    }
    return out;
}

Reply putKeys(ServerState& state, const RequestContext& c)
{
    const Scope scope = scopeOf(c);
    const auto keys = uploadedKeys(scope, c.body());
    BackupVersion& version = writableVersion(state, c);
    bool changed = false;
    for (const auto& [roomId, sessions] : keys) {
        for (const auto& [sessionId, data] : sessions) {
            auto& sessionsOfRoom = version.rooms[roomId];
            const auto stored = sessionsOfRoom.find(sessionId);
            if (stored != sessionsOfRoom.end() && !isBetterBackupKey(data, stored->second))
                continue;
            sessionsOfRoom[sessionId] = data;
            changed = true;
        }
    }
    if (changed)
        ++version.etag;
    return Reply::json(countsJson(version));
}

Json roomJson(const std::map<std::string, Json>& sessions)
{
    Json out = Json::object();
    for (const auto& [sessionId, data] : sessions)
        out[sessionId] = data;
    return {{"sessions", out}};
}

Reply getKeys(ServerState& state, const RequestContext& c)
{
    const Scope scope = scopeOf(c);
    const BackupVersion& version = requireVersion(state, c, versionQuery(c));
    if (!scope.roomId) {
        Json rooms = Json::object();
        for (const auto& [roomId, sessions] : version.rooms)
            rooms[roomId] = roomJson(sessions);
        return Reply::json({{"rooms", rooms}});
    }
    const auto room = version.rooms.find(*scope.roomId);
    if (!scope.sessionId)
        return Reply::json(room == version.rooms.end() ? roomJson({}) : roomJson(room->second));
    if (room == version.rooms.end() || !room->second.contains(*scope.sessionId))
        notFound("No backup of this session.");
    return Reply::json(room->second.at(*scope.sessionId));
}

Reply deleteKeys(ServerState& state, const RequestContext& c)
{
    const Scope scope = scopeOf(c);
    BackupVersion& version = requireVersion(state, c, versionQuery(c));
    const std::size_t before = version.count();
    if (!scope.roomId) {
        version.rooms.clear();
    } else if (!scope.sessionId) {
        version.rooms.erase(*scope.roomId);
    } else if (const auto room = version.rooms.find(*scope.roomId); room != version.rooms.end()) {
        room->second.erase(*scope.sessionId);
        if (room->second.empty())
            version.rooms.erase(room);
    }
    if (version.count() != before)
        ++version.etag;
    return Reply::json(countsJson(version));
}

} // namespace

void addKeyBackupRoutes(Router& router, ServerState& state)
{
    router.client("POST", "room_keys/version", Access::User, [&state](RequestContext& c) { return createVersion(state, c); });
    router.client("GET", "room_keys/version", Access::User, [&state](RequestContext& c) {
        const std::string current = state.keyBackups.currentVersion(c.userId);
        if (current.empty())
            notFound("No current backup version.");
        return Reply::json(versionJson(current, requireVersion(state, c, current)));
    });
    router.client("GET", "room_keys/version/{version}", Access::User, [&state](RequestContext& c) {
        return Reply::json(versionJson(c.param("version"), requireVersion(state, c, c.param("version"))));
    });
    router.client("PUT", "room_keys/version/{version}", Access::User, [&state](RequestContext& c) { return updateVersion(state, c); });
    router.client("DELETE", "room_keys/version/{version}", Access::User, [&state](RequestContext& c) {
        if (!state.keyBackups.remove(c.userId, c.param("version")))
            notFound("Unknown backup version.");
        return Reply::json(Json::object());
    });
    for (const char* path : {"room_keys/keys", "room_keys/keys/{roomId}", "room_keys/keys/{roomId}/{sessionId}"}) {
        router.client("GET", path, Access::User, [&state](RequestContext& c) { return getKeys(state, c); });
        router.client("PUT", path, Access::User, [&state](RequestContext& c) { return putKeys(state, c); });
        router.client("DELETE", path, Access::User, [&state](RequestContext& c) { return deleteKeys(state, c); });
    }
}

} // namespace tessaly::devserver
