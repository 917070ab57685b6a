#include "devserver/device_lists.h"
#include "devserver/routes.h"
#include "devserver/signed_json.h"
#include "devserver/sync_builder.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

struct UploadedKey {
    std::string id;
    Json key;
};

[[noreturn]] void missingParam(const std::string& name)
{
    fail(400, "M_MISSING_PARAM", "Missing '" + name + "'.");
}

// "algorithm:id" -> key object (unsigned one-time keys may be bare strings).
std::vector<UploadedKey> uploadedKeys(const Json& body, const char* field)
{
    std::vector<UploadedKey> out;
    const auto keys = optObject(body, field);
    if (!keys)
        return out;
    for (const auto& [id, key] : keys->items()) {
        const auto colon = id.find(':');
        if (colon == 0 || colon == std::string::npos || colon + 1 == id.size())
            invalidParam(std::string("Key ids in '") + field + "' must look like 'algorithm:id'.");
        if (!key.is_object() && !key.is_string())
            badJson(std::string("Keys in '") + field + "' must be objects or strings.");
        out.push_back({id, key});
    }
    return out;
}

// The device keys as sent, once they are known to be the caller's own.
std::optional<Json> uploadedDeviceKeys(const RequestContext& c, const Json& body)
{
    const auto keys = optObject(body, "device_keys");
    if (!keys)
        return std::nullopt;
    if (optString(*keys, "user_id") != c.userId || optString(*keys, "device_id") != c.deviceId)
        invalidParam("Device keys must name the calling user and device.");
    optStringList(*keys, "algorithms");
    const auto identity = optObject(*keys, "keys");
    if (!identity)
        missingParam("keys");
    if (!std::all_of(identity->begin(), identity->end(), [](const Json& key) { return key.is_string(); }))
        badJson("'keys' must map key ids to strings.");
    optObject(*keys, "signatures");
    // Queries add the display name under it.
    optObject(*keys, "unsigned");
    if (!hasValidSignature(*keys, c.userId, "ed25519:" + c.deviceId, deviceEd25519Key(*keys, c.deviceId)))
        invalidSignature("Device keys must be signed by the device's own ed25519 key.");
    return keys;
}

// The device's ed25519 key: from the keys being uploaded, else as stored; empty when it has none.
std::string deviceSigningKey(const ServerState& state, const RequestContext& c, const std::optional<Json>& uploaded)
{
    if (uploaded)
        return deviceEd25519Key(*uploaded, c.deviceId);
    const DeviceKeySet* stored = state.deviceKeys.find(c.userId, c.deviceId);
    return stored ? deviceEd25519Key(stored->deviceKeys, c.deviceId) : std::string();
}

// Bare strings are unsigned keys; key objects must be signed by the device.
void requireSignedByDevice(const RequestContext& c, const std::vector<UploadedKey>& keys, const std::string& deviceKey)
{
    for (const UploadedKey& key : keys) {
        if (key.key.is_object() && !hasValidSignature(key.key, c.userId, "ed25519:" + c.deviceId, deviceKey))
            invalidSignature("Key " + key.id + " must be signed by the device's ed25519 key.");
    }
}

// Worded as deployed homeservers word it: clients recognise the refusal by its text.
[[noreturn]] void changedOneTimeKey(const DeviceKeySet& stored, const UploadedKey& key)
{
    std::string message = "One time key ";
    message += key.id;
    message += " already exists. Old key: ";
    message += stored.oneTimeKeys.at(key.id).dump();
    message += "; new key: ";
    message += key.key.dump();
    fail(400, "M_UNKNOWN", message);
}

Reply upload(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    const auto deviceKeys = uploadedDeviceKeys(c, body);
    const auto oneTimeKeys = uploadedKeys(body, "one_time_keys");
    const auto fallbackKeys = uploadedKeys(body, "fallback_keys");
    const std::string deviceKey = deviceSigningKey(state, c, deviceKeys);
    requireSignedByDevice(c, oneTimeKeys, deviceKey);
    requireSignedByDevice(c, fallbackKeys, deviceKey);
    for (const UploadedKey& key : oneTimeKeys) {
        if (!state.deviceKeys.canAddOneTimeKey(c.userId, c.deviceId, key.id, key.key))
            changedOneTimeKey(*state.deviceKeys.find(c.userId, c.deviceId), key);
    }
    if (deviceKeys && state.deviceKeys.setDeviceKeys(c.userId, c.deviceId, *deviceKeys))
        state.deviceKeys.markChanged(c.userId, state.advance());
    for (const UploadedKey& key : oneTimeKeys)
        state.deviceKeys.addOneTimeKey(c.userId, c.deviceId, key.id, key.key);
    for (const UploadedKey& key : fallbackKeys)
        state.deviceKeys.setFallbackKey(c.userId, c.deviceId, key.id, key.key);
    return Reply::json({{"one_time_key_counts", state.deviceKeys.oneTimeKeyCounts(c.userId, c.deviceId)}});
}

// The stored keys of the user's devices (all when `wanted` is empty), with their display names.
Json queriedDevices(ServerState& state, const std::string& userId, const std::vector<std::string>& wanted)
{
    Json out = Json::object();
    const User* user = state.accounts.find(userId);
    if (!user)
        return out;
    for (const auto& [deviceId, keys] : state.deviceKeys.devicesOf(userId)) {
        const auto device = user->devices.find(deviceId);
        if (keys.deviceKeys.is_null() || device == user->devices.end()
            || (!wanted.empty() && std::find(wanted.begin(), wanted.end(), deviceId) == wanted.end()))
            continue;
        Json entry = keys.signedDeviceKeys();
        if (!device->second.displayName.empty())
            entry["unsigned"]["device_display_name"] = device->second.displayName;
        out[deviceId] = entry;
    }
    if (const auto invented = state.inventedDevices.find(userId); invented != state.inventedDevices.end())
        for (const auto& [deviceId, keys] : invented->second)
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), deviceId) != wanted.end())
                out[deviceId] = keys;
    return out;
}

// A test hook: the server puts a device of its own making into the user's list.
Reply inventDevice(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    const auto userId = optString(body, "user_id");
    const auto deviceId = optString(body, "device_id");
    if (!userId || !deviceId)
        missingParam(userId ? "device_id" : "user_id");
    if (!state.accounts.find(*userId))
        notFound("No such user.");
    Json keys = inventedDeviceKeys(*userId, *deviceId);
    state.inventedDevices[*userId][*deviceId] = keys;
    state.deviceKeys.markChanged(*userId, state.advance());
    return Reply::json({{"device_keys", keys}});
}

Reply query(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    optInt(body, "timeout");
    optString(body, "token");
    const auto requested = optObject(body, "device_keys");
    if (!requested)
        missingParam("device_keys");
    std::vector<std::pair<std::string, std::vector<std::string>>> users;
    for (const auto& [userId, devices] : requested->items())
        users.emplace_back(userId, optStringList(*requested, userId.c_str()));
    Json found = Json::object();
    for (const auto& [userId, devices] : users)
        found[userId] = queriedDevices(state, userId, devices);
    Json out = {{"device_keys", found}, {"failures", Json::object()}};
    for (const std::string usage : kCrossSigningUsages) {
        Json& keys = out[usage + "_keys"] = Json::object();
        for (const auto& [userId, devices] : users) {
            const Json* key = state.crossSigning.find(userId, usage);
            // The user-signing key is private to its owner.
            if (key && (usage != "user_signing" || userId == c.userId))
                keys[userId] = *key;
        }
    }
    return Reply::json(out);
}

Reply claim(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    optInt(body, "timeout");
    const auto requested = optObject(body, "one_time_keys");
    if (!requested)
        missingParam("one_time_keys");
    struct Wanted {
        std::string userId;
        std::string deviceId;
        std::string algorithm;
    };
    std::vector<Wanted> wanted;
    for (const auto& [userId, devices] : requested->items()) {
        if (!devices.is_object())
            badJson("'one_time_keys' must map users to objects of devices.");
        for (const auto& [deviceId, algorithm] : devices.items()) {
            if (!algorithm.is_string())
                badJson("Claimed key algorithms must be strings.");
            wanted.push_back({userId, deviceId, algorithm.get<std::string>()});
        }
    }
    Json claimed = Json::object();
    for (const Wanted& w : wanted) {
        if (auto key = state.deviceKeys.claim(w.userId, w.deviceId, w.algorithm))
            claimed[w.userId][w.deviceId][key->first] = std::move(key->second);
    }
    return Reply::json({{"one_time_keys", claimed}, {"failures", Json::object()}});
}

Reply changes(ServerState& state, const RequestContext& c)
{
    const auto position = [&](const char* name) {
        const auto text = c.queryValue(name);
        if (!text)
            missingParam(name);
        const auto pos = parseStreamToken(*text);
        if (!pos)
            invalidParam(std::string("Invalid '") + name + "' token.");
        return std::min(*pos, state.streamPos);
    };
    const std::int64_t from = position("from");
    const std::int64_t to = position("to");
    const DeviceListChanges lists = deviceListChanges(state, c.userId, from, to);
    return Reply::json({{"changed", lists.changed}, {"left", lists.left}});
}

} // namespace

void addKeyRoutes(Router& router, ServerState& state)
{
    router.client("POST", "keys/upload", Access::User, [&state](RequestContext& c) { return upload(state, c); });
    router.client("POST", "keys/query", Access::User, [&state](RequestContext& c) { return query(state, c); });
    router.client("POST", "keys/claim", Access::User, [&state](RequestContext& c) { return claim(state, c); });
    router.client("GET", "keys/changes", Access::User, [&state](RequestContext& c) { return changes(state, c); });
    router.add("POST", "/_devserver/keys/v1/invent_device", Access::Public,
               [&state](RequestContext& c) { return inventDevice(state, c); });
}

} // namespace tessaly::devserver
