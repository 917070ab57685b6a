#pragma once

#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_session_holder.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// The pairwise Olm sessions with other devices, by their curve25519 key.
class OlmSessions {
public:
    using Clock = std::function<long long()>;

    OlmSessions(CryptoStore& store, const PickleKey& pickleKey, OlmAccountHolder& account, Clock clock);

    bool hasSession(const std::string& theirCurveKey);
    // A session made and pickled elsewhere (OlmBatch) becomes the one used next.
    void adopt(const std::string& theirCurveKey, OlmSessionHolder session, std::string pickle);
    // The session used next, as stored; absent without one.
    std::optional<StoredOlmSession> newest(const std::string& theirCurveKey);
    // A copy of newest() that was used elsewhere replaces it, unless the
    // session moved on here meanwhile; false, and nothing changes, then.
    bool takeAdvanced(const std::string& theirCurveKey, const std::string& copiedPickle, OlmSessionHolder advanced,
                      std::string advancedPickle);
    // With the session used last; there must be one (hasSession).
    OlmMessage encrypt(const std::string& theirCurveKey, const std::string& plaintext);

    struct Decrypted {
        std::string plaintext;
        // A new inbound session used one of our one-time keys.
        bool consumedOneTimeKey = false;
    };
    // Tries the known sessions, then a new inbound session for a pre-key message.
    // Throws OlmError (recovery newSession) when none opens it.
    Decrypted decrypt(const std::string& theirCurveKey, const OlmMessage& message);

    struct Entry {
        StoredOlmSession record;
        OlmSessionHolder session;
    };
    // The sessions with that key as stored, newest use first: what a copy elsewhere starts from.
    std::vector<StoredOlmSession> records(const std::string& theirCurveKey);
    // For a copy elsewhere: its sessions go in and come out as they are, the store untouched.
    void put(const std::string& theirCurveKey, std::vector<Entry> entries);
    std::vector<Entry> take(const std::string& theirCurveKey);
    // The sessions a copy of records() decrypted with elsewhere replace ours,
    // unless ours changed meanwhile; false, and nothing changes, then. The new
    // inbound sessions among them take their one-time keys out of our account
    // (consumedOneTimeKey).
    bool takeDecrypted(const std::string& theirCurveKey, const std::vector<StoredOlmSession>& copied,
                       std::vector<Entry> used, bool& consumedOneTimeKey);

private:
    std::vector<Entry>& sessionsWith(const std::string& theirCurveKey);
    void save(Entry& entry);
    void addNewest(std::vector<Entry>& entries, Entry entry);

    CryptoStore& store_;
    const PickleKey& pickleKey_;
    OlmAccountHolder& account_;
    Clock clock_;
    // Newest use first.
    std::map<std::string, std::vector<Entry>> sessions_;
};

} // namespace tessaly::platform::matrix::crypto
