#pragma once

#include "devserver/matrix_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::devserver {

struct FallbackKey {
    // "algorithm:id"
    std::string keyId;
    Json key;
    bool used = false;
};

struct DeviceKeySet {
    // As uploaded, signatures included; null until the first upload.
    Json deviceKeys;
    // userId -> keyId -> signature, uploaded later by cross-signing keys.
    Json addedSignatures = Json::object();
    // "algorithm:id" -> key
    std::map<std::string, Json> oneTimeKeys;
    // algorithm -> key
    std::map<std::string, FallbackKey> fallbackKeys;

    // The device keys with the later signatures merged in.
    Json signedDeviceKeys() const;
};

// The device's own "ed25519:<deviceId>" key in its device keys; empty when it has none.
std::string deviceEd25519Key(const Json& deviceKeys, const std::string& deviceId);

// End-to-end encryption keys of devices, and when each user's device list changed.
class DeviceKeysStore {
public:
    const DeviceKeySet* find(const std::string& userId, const std::string& deviceId) const;
    // Devices of the user that uploaded anything.
    const std::map<std::string, DeviceKeySet>& devicesOf(const std::string& userId) const;

    // True when the keys differ from the stored ones (or none were stored).
    bool setDeviceKeys(const std::string& userId, const std::string& deviceId, const Json& keys);
    // False when the id is taken by a different key.
    bool canAddOneTimeKey(const std::string& userId, const std::string& deviceId, const std::string& keyId,
                          const Json& key) const;
    void addOneTimeKey(const std::string& userId, const std::string& deviceId, const std::string& keyId, Json key);
    // A new fallback key replaces the old one of its algorithm; the same one keeps its used mark.
    void setFallbackKey(const std::string& userId, const std::string& deviceId, const std::string& keyId, Json key);
    void removeDevice(const std::string& userId, const std::string& deviceId);
    // signatures: userId -> keyId -> signature, kept until the device's identity keys change.
    void addSignatures(const std::string& userId, const std::string& deviceId, const Json& signatures);

    // Unused one-time keys per algorithm; signed_curve25519 is always present.
    Json oneTimeKeyCounts(const std::string& userId, const std::string& deviceId) const;
    Json unusedFallbackKeyTypes(const std::string& userId, const std::string& deviceId) const;
    // Takes an unused one-time key, or else hands out the fallback key of the algorithm.
    std::optional<std::pair<std::string, Json>> claim(const std::string& userId, const std::string& deviceId,
                                                      const std::string& algorithm);

    void markChanged(const std::string& userId, std::int64_t pos) { changes_[userId].push_back(pos); }
    bool changedBetween(const std::string& userId, std::int64_t after, std::int64_t until) const;

    // For persistence.
    Json toJson() const;
    void fromJson(const Json& json);

private:
    DeviceKeySet& entry(const std::string& userId, const std::string& deviceId) { return users_[userId][deviceId]; }

    std::map<std::string, std::map<std::string, DeviceKeySet>> users_;
    // userId -> stream positions of device list changes, ascending.
    std::map<std::string, std::vector<std::int64_t>> changes_;
};

} // namespace tessaly::devserver
