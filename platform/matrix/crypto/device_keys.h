#pragma once

#include "platform/matrix/crypto/crypto_store.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// Keys of a stored device, empty when the record lacks them.
std::string curve25519Of(const StoredDevice& device);
std::string ed25519Of(const StoredDevice& device);
std::string displayNameOf(const StoredDevice& device);

// A device from keys/query when it names itself as the entry it was listed
// under, has both keys and carries its own valid signature; absent otherwise.
std::optional<StoredDevice> checkedDevice(const std::string& userId, const std::string& deviceId,
                                          const nlohmann::ordered_json& keys);

// Each device a keys/query answer lists, user by user in its order, with
// checkedDevice's result. It reads nothing but the answer: any thread may make it.
using CheckedDeviceKeys =
    std::map<std::string, std::vector<std::pair<std::string, std::optional<StoredDevice>>>>;
CheckedDeviceKeys checkDeviceKeys(const nlohmann::ordered_json& response);

// "<user id>|<device id>", the way devices are named in sets.
std::string deviceAddress(const std::string& userId, const std::string& deviceId);

} // namespace tessaly::platform::matrix::crypto
