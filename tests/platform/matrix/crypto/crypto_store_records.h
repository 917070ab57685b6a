#pragma once

#include "platform/matrix/crypto/crypto_store.h"

namespace tessaly::platform::matrix::crypto::testing {

// Records with every field set to something other than its default.

inline StoredDevice sampleDevice(const std::string& userId, const std::string& deviceId)
{
    return {userId,
            deviceId,
            nlohmann::ordered_json::parse(R"({"user_id": "u", "z": 1, "a": {"keys": ["x"]}, "signatures": {}})"),
            true,
            true,
            {userId + "|ed25519:" + deviceId, "@other:example.org|ed25519:MASTER"},
            1700000000000,
            true};
}

inline StoredCrossSigningKey sampleCrossSigningKey(const std::string& userId, const std::string& publicKey)
{
    return {userId, publicKey, nlohmann::ordered_json::parse(R"({"usage": ["master"], "keys": {}})"), true, true,
            true};
}

inline StoredOlmSession sampleOlmSession(const std::string& senderKey, const std::string& sessionId,
                                         long long lastUsedMs)
{
    return {senderKey, sessionId, "pickle of " + sessionId, 1000, lastUsedMs};
}

inline StoredInboundGroupSession sampleInboundSession(const std::string& roomId, const std::string& sessionId)
{
    return {roomId, sessionId, "curve key", "ed key", {"first forwarder", "second forwarder"}, "pickle", true};
}

inline StoredOutboundGroupSession sampleOutboundSession(const std::string& roomId)
{
    return {roomId, "outbound session", "pickle", 1234, 17, {{"@a:example.org|DEV1", 0}, {"@b:example.org|DEV2", 5}}};
}

inline StoredKeyRequest sampleKeyRequest(const std::string& requestId, const std::string& sessionId)
{
    return {requestId, "!room:example.org", sessionId, "sender key", "m.megolm.v1.aes-sha2", true};
}

inline StoredCrossSigningSeeds sampleCrossSigningSeeds(const std::string& tag)
{
    return {"sealed master " + tag, "sealed self-signing " + tag, "sealed user-signing " + tag};
}

inline StoredBackup sampleBackup(const std::string& version)
{
    return {version, "backup public key", "sealed backup key " + version};
}

inline const GroupSessionId kSampleGroupSession{"!room:example.org", "megolm session"};

inline OpenedMessageIndex sampleOpenedIndex(const std::string& eventId)
{
    return {eventId, 1700000000000};
}

// Writes one record of every kind.
inline void fillStore(CryptoStore& store)
{
    store.saveAccountPickle("account pickle");
    store.setDeviceKeysUploaded(true);
    store.saveAccountOwner({"@alice:example.org", "DEV"});
    store.saveDevice(sampleDevice("@alice:example.org", "DEV"));
    store.saveCrossSigningKey(sampleCrossSigningKey("@alice:example.org", "master key"));
    store.saveTrackedUser({"@alice:example.org", false});
    store.saveOlmSession(sampleOlmSession("sender", "olm session", 5));
    store.saveInboundGroupSession(sampleInboundSession("!room:example.org", "megolm session"));
    store.saveOutboundGroupSession(sampleOutboundSession("!room:example.org"));
    store.saveKeyRequest(sampleKeyRequest("request", "megolm session"));
    store.saveCrossSigningSeeds(sampleCrossSigningSeeds("sample"));
    store.saveEnabledBackup(sampleBackup("1"));
    store.saveOpenedMessageIndex(kSampleGroupSession, 3, sampleOpenedIndex("$opened"));
}

} // namespace tessaly::platform::matrix::crypto::testing
