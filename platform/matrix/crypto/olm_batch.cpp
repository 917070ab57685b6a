#include "platform/matrix/crypto/olm_batch.h"

#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {

OlmBatch::OlmBatch(PickleKey pickleKey, std::optional<OlmAccountHolder> account)
    : pickleKey_(std::move(pickleKey)), account_(std::move(account))
{
}

OlmBatch::~OlmBatch()
{
    // Room keys and secrets travel in the plaintexts.
    for (Message& message : messages)
        wipeString(message.plaintext);
}

OlmBatch::OlmBatch(OlmBatch&&) = default;
OlmBatch& OlmBatch::operator=(OlmBatch&&) = default;

void OlmBatch::run()
{
    for (NewSession& wanted : sessions)
        openSession(wanted);
    for (Message& message : messages)
        encrypt(message);
}

void OlmBatch::openSession(NewSession& wanted)
{
    const StoredDevice& device = wanted.device;
    const std::string address = deviceAddress(device.userId, device.deviceId);
    for (const nlohmann::ordered_json& key : wanted.keys) {
        if (!hasValidSignature(key, device.userId, device.deviceId, ed25519Of(device))) {
            warnings.push_back("Refused a one-time key of " + address + " with a bad signature");
            continue;
        }
        try {
            wanted.opened.emplace(OlmSessionHolder::createOutbound(*account_, curve25519Of(device), textOf(key, "key")));
        } catch (const OlmError& error) {
            // One unusable key must not cost the other devices of the answer their sessions.
            warnings.push_back("No session from a one-time key of " + address + ": " + error.what());
            continue;
        }
        return;
    }
}

void OlmBatch::encrypt(Message& message)
{
    try {
        OlmSessionHolder session = OlmSessionHolder::unpickle(message.copied.pickle, pickleKey_);
        message.encrypted = session.encrypt(message.plaintext);
        message.advancedPickle = session.pickle(pickleKey_);
        message.advanced.emplace(std::move(session));
    } catch (const OlmError& error) {
        // The machine encrypts it again with its own session.
        warnings.push_back("An Olm message to " + deviceAddress(message.device.userId, message.device.deviceId)
                           + " could not be encrypted apart: " + error.what());
    }
}

} // namespace tessaly::platform::matrix::crypto
