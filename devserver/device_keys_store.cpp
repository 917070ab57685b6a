#include "devserver/device_keys_store.h"

#include "devserver/json_fields.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

std::string algorithmOf(const std::string& keyId)
{
    return keyId.substr(0, keyId.find(':'));
}

} // namespace

Json DeviceKeySet::signedDeviceKeys() const
{
    Json out = deviceKeys;
    for (const auto& [signer, signatures] : addedSignatures.items())
        out["signatures"][signer].update(signatures);
    return out;
}

const DeviceKeySet* DeviceKeysStore::find(const std::string& userId, const std::string& deviceId) const
{
    const auto user = users_.find(userId);
    if (user == users_.end())
        return nullptr;
    const auto device = user->second.find(deviceId);
    return device == user->second.end() ? nullptr : &device->second;
}

const std::map<std::string, DeviceKeySet>& DeviceKeysStore::devicesOf(const std::string& userId) const
{
    static const std::map<std::string, DeviceKeySet> none;
    const auto it = users_.find(userId);
    return it == users_.end() ? none : it->second;
}

bool DeviceKeysStore::setDeviceKeys(const std::string& userId, const std::string& deviceId, const Json& keys)
{
    DeviceKeySet& set = entry(userId, deviceId);
    if (!set.deviceKeys.is_null() && sameJson(set.deviceKeys, keys))
        return false;
    if (set.deviceKeys.is_null() || !sameJson(set.deviceKeys.value("keys", Json()), keys.value("keys", Json())))
        set.addedSignatures = Json::object();
    set.deviceKeys = keys;
    return true;
}

bool DeviceKeysStore::canAddOneTimeKey(const std::string& userId, const std::string& deviceId,
                                       const std::string& keyId, const Json& key) const
{
    const DeviceKeySet* set = find(userId, deviceId);
    if (!set)
        return true;
    const auto it = set->oneTimeKeys.find(keyId);
    return it == set->oneTimeKeys.end() || sameJson(it->second, key);
}

void DeviceKeysStore::addOneTimeKey(const std::string& userId, const std::string& deviceId, const std::string& keyId,
                                    Json key)
{
    entry(userId, deviceId).oneTimeKeys[keyId] = std::move(key);
}

void DeviceKeysStore::setFallbackKey(const std::string& userId, const std::string& deviceId,
                                     const std::string& keyId, Json key)
{
    FallbackKey& fallback = entry(userId, deviceId).fallbackKeys[algorithmOf(keyId)];
    if (fallback.keyId == keyId && sameJson(fallback.key, key))
        return;
    fallback = {keyId, std::move(key), false};
}

void DeviceKeysStore::removeDevice(const std::string& userId, const std::string& deviceId)
{
    const auto user = users_.find(userId);
    if (user == users_.end())
        return;
    user->second.erase(deviceId);
    if (user->second.empty())
        users_.erase(user);
}

void DeviceKeysStore::addSignatures(const std::string& userId, const std::string& deviceId, const Json& signatures)
{
    Json& added = entry(userId, deviceId).addedSignatures;
    for (const auto& [signer, bySigner] : signatures.items())
        added[signer].update(bySigner);
}

Json DeviceKeysStore::oneTimeKeyCounts(const std::string& userId, const std::string& deviceId) const
{
    Json counts = {{"signed_curve25519", 0}};
    if (const DeviceKeySet* set = find(userId, deviceId)) {
        for (const auto& [keyId, key] : set->oneTimeKeys) {
            Json& count = counts[algorithmOf(keyId)];
            count = count.is_null() ? 1 : count.get<int>() + 1;
        }
    }
    return counts;
}

Json DeviceKeysStore::unusedFallbackKeyTypes(const std::string& userId, const std::string& deviceId) const
{
    Json types = Json::array();
    if (const DeviceKeySet* set = find(userId, deviceId)) {
        for (const auto& [algorithm, fallback] : set->fallbackKeys) {
            if (!fallback.used)
                types.push_back(algorithm);
        }
    }
    return types;
}

std::optional<std::pair<std::string, Json>> DeviceKeysStore::claim(const std::string& userId,
                                                                   const std::string& deviceId,
                                                                   const std::string& algorithm)
{
    const auto user = users_.find(userId);
    if (user == users_.end() || !user->second.contains(deviceId))
        return std::nullopt;
    DeviceKeySet& set = user->second.at(deviceId);
    const auto key = set.oneTimeKeys.lower_bound(algorithm + ":");
    if (key != set.oneTimeKeys.end() && algorithmOf(key->first) == algorithm) {
        std::pair<std::string, Json> claimed = *key;
        set.oneTimeKeys.erase(key);
        return claimed;
    }
    const auto fallback = set.fallbackKeys.find(algorithm);
    if (fallback == set.fallbackKeys.end())
        return std::nullopt;
    fallback->second.used = true;
    return std::pair{fallback->second.keyId, fallback->second.key};
}

bool DeviceKeysStore::changedBetween(const std::string& userId, std::int64_t after, std::int64_t until) const
{
    const auto it = changes_.find(userId);
    if (it == changes_.end())
        return false;
    const auto next = std::upper_bound(it->second.begin(), it->second.end(), after);
    return next != it->second.end() && *next <= until;
}

Json DeviceKeysStore::toJson() const
{
    Json users = Json::object();
    for (const auto& [userId, devices] : users_) {
        for (const auto& [deviceId, set] : devices) {
            Json fallbacks = Json::object();
            for (const auto& [algorithm, fallback] : set.fallbackKeys)
                fallbacks[algorithm] = {{"id", fallback.keyId}, {"key", fallback.key}, {"used", fallback.used}};
            Json oneTime = Json::object();
            for (const auto& [keyId, key] : set.oneTimeKeys)
                oneTime[keyId] = key;
            users[userId][deviceId] = {{"device_keys", set.deviceKeys},
                                       {"signatures", set.addedSignatures},
                                       {"one_time", oneTime},
                                       {"fallback", fallbacks}};
        }
    }
    return {{"devices", users}, {"changes", changes_}};
}

void DeviceKeysStore::fromJson(const Json& json)
{
    for (const auto& [userId, devices] : json.at("devices").items()) {
        for (const auto& [deviceId, item] : devices.items()) {
            DeviceKeySet& set = entry(userId, deviceId);
            set.deviceKeys = item.at("device_keys");
            // Files written before cross-signing have none.
            set.addedSignatures = item.value("signatures", Json::object());
            for (const auto& [keyId, key] : item.at("one_time").items())
                set.oneTimeKeys[keyId] = key;
            for (const auto& [algorithm, fallback] : item.at("fallback").items())
                set.fallbackKeys[algorithm] = {fallback.at("id").get<std::string>(), fallback.at("key"),
                                               fallback.at("used").get<bool>()};
        }
    }
    changes_ = json.at("changes").get<std::map<std::string, std::vector<std::int64_t>>>();
}

std::string deviceEd25519Key(const Json& deviceKeys, const std::string& deviceId)
{
    if (!deviceKeys.is_object())
        return {};
    const auto keys = deviceKeys.find("keys");
    if (keys == deviceKeys.end() || !keys->is_object())
        return {};
    const auto key = keys->find("ed25519:" + deviceId);
    return key != keys->end() && key->is_string() ? key->get<std::string>() : std::string();
}

} // namespace tessaly::devserver
