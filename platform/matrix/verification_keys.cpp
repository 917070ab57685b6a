/*
 * Answers the verification manager's questions about device keys from the client's crypto machine,
 * keeping no copy, so each call sees the machine's present state. The ClientEncryption is held by
 * reference and must outlive this object.
 */
#include "platform/matrix/verification_keys.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/device_keys.h"

namespace tessaly::platform::matrix {

ClientVerificationKeys::ClientVerificationKeys(ClientEncryption& encryption)
    : encryption_(encryption)
{
}

std::vector<std::string> ClientVerificationKeys::deviceIds(const std::string& userId) const
{
    std::vector<std::string> out;
    for (const crypto::StoredDevice& device : encryption_.machine().devices(userId)) {
        if (!device.blocked)
            out.push_back(device.deviceId);
    }
    return out;
}

std::string ClientVerificationKeys::ed25519Key(const std::string& userId, const std::string& deviceId) const
{
    // Blocked devices are found here too, unlike in deviceIds. The empty string is how callers
    // such as startSas recognise an unknown device.
    for (const crypto::StoredDevice& device : encryption_.machine().devices(userId)) {
        if (device.deviceId == deviceId)
            return crypto::ed25519Of(device);
    }
    return {};
}

void ClientVerificationKeys::markVerified(const std::string& userId, const std::string& deviceId)
{
    encryption_.machine().setDeviceVerified(userId, deviceId, true);
}

void ClientVerificationKeys::follow(const std::string& userId)
{
    // Does nothing while the machine needs no query for this user, so it can be called for each
    // new request.
    if (!encryption_.machine().needsQuery({userId}))
        return;
    encryption_.machine().updateTrackedUsers({userId});
    // Detached: the query's answer lands in the machine; failures are retried with the next sync.
    encryption_.sendOutgoingRequests();
}

} // namespace tessaly::platform::matrix
