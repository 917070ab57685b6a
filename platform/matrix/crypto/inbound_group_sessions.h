#pragma once

#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/megolm_sessions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tessaly::platform::matrix::crypto {

// One Megolm message opened, with where its key came from.
struct GroupDecryption {
    nlohmann::ordered_json payload; // {type, content, room_id}
    const StoredInboundGroupSession* session = nullptr;
    std::uint32_t messageIndex = 0;
};

// The Megolm sessions we can decrypt with, by room and session id. Every
// message index opened is stored with its event so a replayed index is
// refused, also after a restart.
class InboundGroupSessions {
public:
    InboundGroupSessions(CryptoStore& store, const PickleKey& pickleKey);

    // Stores the session, or merges it into the one held under its id: a copy
    // of the same ratchet brings its earlier index, and a copy received from
    // the creating device marks the held one authenticated. Another ratchet
    // under the same id changes nothing. Returns whether anything was stored.
    // A new session's record may bring its pickle, made elsewhere.
    bool add(StoredInboundGroupSession record, InboundGroupSession session);
    const StoredInboundGroupSession* find(const std::string& roomId, const std::string& sessionId);
    std::optional<std::uint32_t> firstKnownIndex(const std::string& roomId, const std::string& sessionId);
    // The key as m.forwarded_room_key carries it, from that index or the
    // first known one, whichever is later.
    std::optional<std::string> exportSession(const std::string& roomId, const std::string& sessionId,
                                             std::uint32_t fromIndex = 0);

    // Throws DecryptionError. A message index counts as used only by an event
    // that proved genuine, so a forged copy cannot lock out the real one.
    GroupDecryption decrypt(const std::string& roomId, const std::string& sessionId, const std::string& ciphertext,
                            const std::string& claimedSenderKey, const std::string& eventId,
                            long long originServerTs);

private:
    struct Entry {
        StoredInboundGroupSession record;
        InboundGroupSession session;
    };
    Entry* entry(const std::string& roomId, const std::string& sessionId);

    CryptoStore& store_;
    const PickleKey& pickleKey_;
    // By room, then session id; empty when the store has none.
    std::map<std::string, std::map<std::string, std::optional<Entry>, std::less<>>, std::less<>> sessions_;
};

} // namespace tessaly::platform::matrix::crypto
