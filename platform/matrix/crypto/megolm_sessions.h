#pragma once

#include "platform/matrix/crypto/olm_handle.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <cstdint>
#include <string>
#include <string_view>

struct OlmOutboundGroupSession;
struct OlmInboundGroupSession;

namespace tessaly::platform::matrix::crypto {

// The sending half of a room's Megolm ratchet.
class OutboundGroupSession {
public:
    static OutboundGroupSession create();
    static OutboundGroupSession unpickle(const std::string& pickle, const PickleKey& key);
    std::string pickle(const PickleKey& key) const;

    std::string sessionId() const;
    // The key at the current index, for m.room_key.
    std::string sessionKey() const;
    std::uint32_t messageIndex() const;
    // Base64 ciphertext; advances the index.
    std::string encrypt(std::string_view plaintext);

private:
    OutboundGroupSession();
    OlmHandle<::OlmOutboundGroupSession> handle_;
};

struct GroupPlaintext {
    std::string plaintext;
    std::uint32_t messageIndex = 0;
};

// The receiving half: decrypts every message from its first known index on.
class InboundGroupSession {
public:
    // From the session_key of m.room_key; throws OlmError(badSessionKey).
    static InboundGroupSession fromSessionKey(const std::string& sessionKey);
    // From an exported key (m.forwarded_room_key, backups); throws OlmError(badSessionKey).
    static InboundGroupSession fromExport(const std::string& exportedKey);
    static InboundGroupSession unpickle(const std::string& pickle, const PickleKey& key);
    std::string pickle(const PickleKey& key) const;

    std::string sessionId() const;
    std::uint32_t firstKnownIndex() const;
    // Throws OlmError(unknownMessageIndex) below the first known index.
    std::string exportAt(std::uint32_t messageIndex) const;
    // Throws OlmError(badMessage) or OlmError(unknownMessageIndex).
    GroupPlaintext decrypt(std::string_view ciphertext) const;

private:
    InboundGroupSession();
    using ImportCall = std::size_t (*)(::OlmInboundGroupSession*, const std::uint8_t*, std::size_t);
    static InboundGroupSession importKey(ImportCall import, const std::string& key);
    OlmHandle<::OlmInboundGroupSession> handle_;
};

} // namespace tessaly::platform::matrix::crypto
