#pragma once

#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/crypto/megolm_sessions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tessaly::platform::matrix::crypto {

// The one Megolm session each encrypted room sends with, until it is rotated.
class OutboundGroupSessions {
public:
    using Clock = std::function<long long()>;

    struct Entry {
        StoredOutboundGroupSession record;
        OutboundGroupSession session;
    };

    OutboundGroupSessions(CryptoStore& store, const PickleKey& pickleKey, Clock clock);

    // The room's session, replaced by a new one when it is too old, has sent
    // enough messages, or went to a device that is no longer among the
    // recipient devices ("user|device"). `created` tells the caller to add the
    // inbound copy.
    Entry& current(const std::string& roomId, const EncryptionSettings& settings,
                   const std::set<std::string>& recipientDevices, bool& created);
    Entry* find(const std::string& roomId);
    // The devices got the key from that message index on.
    void markShared(const std::string& roomId, const std::string& sessionId, const std::set<std::string>& devices,
                    std::uint32_t messageIndex);
    // The index the device ("user|device") got the room's current session
    // from, when that session is the one named.
    std::optional<std::uint32_t> sharedIndex(const std::string& roomId, const std::string& sessionId,
                                             const std::string& device);
    // Returns the ciphertext; counts the message.
    std::string encrypt(const std::string& roomId, const std::string& plaintext);
    void invalidate(const std::string& roomId);

private:
    bool expired(const Entry& entry, const EncryptionSettings& settings,
                 const std::set<std::string>& recipientDevices) const;
    void save(Entry& entry);

    CryptoStore& store_;
    const PickleKey& pickleKey_;
    Clock clock_;
    std::map<std::string, std::optional<Entry>> sessions_;
};

} // namespace tessaly::platform::matrix::crypto
