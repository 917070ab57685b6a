#include "platform/matrix/crypto/olm_batch.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

} // namespace

OlmBatch::OlmBatch(PickleKey pickleKey, std::optional<OlmAccountHolder> account)
    : pickleKey_(std::move(pickleKey)), account_(std::move(account))
{
}

OlmBatch::~OlmBatch()
{
    // Room keys and secrets travel in the plaintexts.
    for (Message& message : messages)
        wipeString(message.plaintext);
    for (Inbound& message : inbound)
        if (message.plaintext)
            wipeString(*message.plaintext);
}

OlmBatch::OlmBatch(OlmBatch&&) = default;
OlmBatch& OlmBatch::operator=(OlmBatch&&) = default;

void OlmBatch::run()
{
    for (NewSession& wanted : sessions)
        openSession(wanted);
    for (Message& message : messages)
        encrypt(message);
    if (!queried.is_null())
        checkedDevices = checkDeviceKeys(queried);
    if (!inbound.empty())
        decryptInbound();
}

void OlmBatch::decryptInbound()
{
    // The copies' own sessions, over a store of their own that nobody reads.
    MemoryCryptoStore scratch;
    OlmSessions sessions(scratch, pickleKey_, *account_, [this] { return now; });
    for (const auto& [senderKey, records] : copiedSessions) {
        std::vector<OlmSessions::Entry> entries;
        for (const StoredOlmSession& record : records)
            entries.push_back({record, OlmSessionHolder::unpickle(record.pickle, pickleKey_)});
        sessions.put(senderKey, std::move(entries));
    }
    for (Inbound& message : inbound) {
        try {
            message.plaintext = sessions.decrypt(message.senderKey, message.message).plaintext;
            prepareRoomKey(message);
        } catch (const OlmError& error) {
            message.failure = error.libraryCode();
        }
    }
    for (const auto& [senderKey, records] : copiedSessions)
        usedSessions[senderKey] = sessions.take(senderKey);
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
            wanted.openedPickle = wanted.opened->pickle(pickleKey_);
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

void OlmBatch::prepareRoomKey(Inbound& message)
{
    try {
        Json payload = parseBoundedJson(*message.plaintext);
        const Json& content = objectOf(payload, "content");
        const bool roomKey = textOf(payload, "type") == "m.room_key" && textOf(content, "algorithm") == megolmAlgorithm;
        const WipedString sessionKey(textOf(content, "session_key"));
        wipeStrings(payload);
        if (!roomKey || sessionKey.str().empty())
            return;
        message.roomKey.emplace(InboundGroupSession::fromSessionKey(sessionKey.str()));
        message.roomKeyPickle = message.roomKey->pickle(pickleKey_);
    } catch (const std::exception&) {
        // The machine reads the plaintext again and says what is wrong with it.
        message.roomKey.reset();
    }
}

} // namespace tessaly::platform::matrix::crypto
