/*
 * Reads keys and names out of a device's stored JSON and turns a keys/query answer into checked
 * device records. checkDeviceKeys walks the answer and passes each entry to checkedDevice, which
 * builds a StoredDevice so that the same key readers serve fresh and stored records.
 */
#include "platform/matrix/crypto/device_keys.h"

#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/signed_json.h"

namespace tessaly::platform::matrix::crypto {
namespace {

// Key names carry the device id: for device ABC and curve25519 the field read is "curve25519:ABC".
std::string keyOf(const StoredDevice& device, const char* algorithm)
{
    return textOf(objectOf(device.keys, "keys"), (std::string(algorithm) + ":" + device.deviceId).c_str());
}

bool listsAlgorithm(const nlohmann::ordered_json& keys, const char* algorithm)
{
    const auto it = keys.find("algorithms");
    if (it == keys.end() || !it->is_array())
        return false;
    for (const auto& entry : *it)
        if (entry.is_string() && entry.get<std::string>() == algorithm)
            return true;
    return false;
}

} // namespace

std::string curve25519Of(const StoredDevice& device)
{
    return keyOf(device, "curve25519");
}

std::string ed25519Of(const StoredDevice& device)
{
    return keyOf(device, "ed25519");
}

std::string displayNameOf(const StoredDevice& device)
{
    return textOf(objectOf(device.keys, "unsigned"), "device_display_name");
}

std::string deviceAddress(const std::string& userId, const std::string& deviceId)
{
    return userId + "|" + deviceId;
}

std::optional<StoredDevice> checkedDevice(const std::string& userId, const std::string& deviceId,
                                          const nlohmann::ordered_json& keys)
{
    if (deviceId.empty() || textOf(keys, "user_id") != userId || textOf(keys, "device_id") != deviceId)
        return std::nullopt;
    // Listing either the Olm or the Megolm algorithm is enough.
    if (!listsAlgorithm(keys, olmAlgorithm) && !listsAlgorithm(keys, megolmAlgorithm))
        return std::nullopt;
    StoredDevice device{userId, deviceId, keys};
    const std::string ed25519 = ed25519Of(device);
    if (ed25519.empty() || curve25519Of(device).empty())
        return std::nullopt;
    // The signature is checked with the key from the same object, so it proves the record is
    // consistent, not whose it is; verified stays false.
    if (!hasValidSignature(keys, userId, deviceId, ed25519))
        return std::nullopt;
    device.validatedSignatures.insert(deviceAddress(userId, "ed25519:" + deviceId));
    return device;
}

CheckedDeviceKeys checkDeviceKeys(const nlohmann::ordered_json& response)
{
    CheckedDeviceKeys checked;
    for (const auto& [userId, devices] : objectOf(response, "device_keys").items()) {
        if (!devices.is_object())
            continue;
        // Made before the loop, so a user with an empty device object still gets an empty list,
        // which later clears the stored devices.
        auto& listed = checked[userId];
        // Rejected entries stay in the list without a value, so that the merge can log them.
        for (const auto& [deviceId, keys] : devices.items())
            listed.emplace_back(deviceId, checkedDevice(userId, deviceId, keys));
    }
    return checked;
}

} // namespace tessaly::platform::matrix::crypto
