#pragma once

#include "platform/matrix/crypto/crypto_log.h"
#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/device_keys.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// The users whose devices we follow and what keys/query told of them.
class DeviceList {
public:
    DeviceList(CryptoStore& store, std::string ownUserId, std::string ownDeviceId, std::string ownEd25519,
               CryptoLog log);

    // Starts following users we did not follow yet; they need a query.
    void track(const std::vector<std::string>& users);
    bool isTracked(const std::string& userId) const;
    // device_lists of a sync.
    void markChanged(const std::vector<std::string>& users);
    void markLeft(const std::vector<std::string>& users);
    std::vector<std::string> outdatedUsers() const;

    // The outdated users, or only that one when it is outdated, now asked about by one keys/query.
    std::vector<std::string> startQuery(const std::optional<std::string>& only = std::nullopt);
    // The body of keys/query for the users, every device of each.
    static nlohmann::ordered_json queryBody(const std::vector<std::string>& users);
    // Merges a keys/query answer for the users we asked about, its devices
    // checked beforehand (checkDeviceKeys of the same answer).
    void applyQueryResponse(const std::vector<std::string>& users, const nlohmann::ordered_json& response,
                            const CheckedDeviceKeys& checked);
    // The users stay outdated.
    void queryFailed();

    std::vector<StoredDevice> devices(const std::string& userId) const;
    std::optional<StoredDevice> device(const std::string& userId, const std::string& deviceId) const;
    // The device of that user that owns the curve25519 key, valid until the
    // list changes; not a copy, as every decrypted event looks it up.
    const StoredDevice* deviceByCurveKey(const std::string& userId, const std::string& curveKey) const;
    // The same among the devices of every tracked user.
    const StoredDevice* deviceByCurveKey(const std::string& curveKey) const;
    std::vector<StoredCrossSigningKey> crossSigningKeys(const std::string& userId) const;
    // The users whose verified master key was replaced since the last call.
    std::vector<std::string> takeIdentityChanges();

    void setVerified(const std::string& userId, const std::string& deviceId, bool verified);
    void setBlocked(const std::string& userId, const std::string& deviceId, bool blocked);
    // False when we know no such device of ours.
    bool setOwnerConfirmed(const std::string& deviceId);

private:
    std::vector<StoredDevice> mergeDevices(const std::string& userId,
                                           const CheckedDeviceKeys::mapped_type& listed) const;
    void mergeCrossSigningKeys(const std::string& userId, const nlohmann::ordered_json& response);
    // False when there is no such device.
    bool updateDevice(const std::string& userId, const std::string& deviceId,
                      const std::function<void(StoredDevice&)>& change);
    const std::vector<StoredDevice>& cached(const std::string& userId) const;

    CryptoStore& store_;
    std::string ownUserId_;
    std::string ownDeviceId_;
    std::string ownEd25519_;
    CryptoLog log_;
    std::map<std::string, bool> tracked_; // user -> outdated
    // Who the keys/query on its way asks about, and whose list changed since:
    // the answer may predate the change.
    std::set<std::string> querying_;
    std::set<std::string> changedWhileQuerying_;
    mutable std::map<std::string, std::vector<StoredDevice>> devices_;
    std::vector<std::string> identityChanges_;
};

} // namespace tessaly::platform::matrix::crypto
