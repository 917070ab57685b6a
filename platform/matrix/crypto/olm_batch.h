#pragma once

#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/megolm_sessions.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_session_holder.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// Olm work for many devices at once, made by a CryptoMachine and handed back
// to it: new sessions from claimed one-time keys, one message to each device
// through its newest session, the signature checks of a keys/query answer, or
// the Olm messages of a sync's to-device events. It holds copies (our account, each
// session as a pickle) and shares nothing with the machine, so run() may go
// on another thread while the machine carries on; one thread runs it at a time.
class OlmBatch {
public:
    // The first of the device's one-time keys that carries its valid signature opens a session.
    struct NewSession {
        StoredDevice device;
        std::vector<nlohmann::ordered_json> keys;
        std::optional<OlmSessionHolder> opened;
        // The opened session as stored, pickled here too.
        std::string openedPickle;
    };
    // The plaintext goes through a copy of the device's newest session; the
    // machine keeps the advanced copy unless its own session moved meanwhile.
    struct Message {
        StoredDevice device;
        StoredOlmSession copied;
        std::string plaintext;
        OlmMessage encrypted;
        std::optional<OlmSessionHolder> advanced;
        std::string advancedPickle;
    };

    // An Olm message to us, decrypted with copies of the sender key's sessions
    // (and of our account, for a pre-key message), in the order of the sync.
    struct Inbound {
        std::size_t eventIndex = 0;
        std::string senderKey;
        OlmMessage message;
        std::optional<std::string> plaintext;
        // The library's code when no session opened it.
        std::string failure;
        // The session of an m.room_key in it, made and pickled here: checking its key's signature is the costly part.
        std::optional<InboundGroupSession> roomKey;
        std::string roomKeyPickle;
    };

    OlmBatch(PickleKey pickleKey, std::optional<OlmAccountHolder> account);
    ~OlmBatch();
    OlmBatch(OlmBatch&&);
    OlmBatch& operator=(OlmBatch&&);

    void run();

    std::vector<NewSession> sessions;
    std::vector<Message> messages;
    std::vector<Inbound> inbound;
    // By sender key: the sessions as copied, newest use first, and as run() left them.
    std::map<std::string, std::vector<StoredOlmSession>> copiedSessions;
    std::map<std::string, std::vector<OlmSessions::Entry>> usedSessions;
    // The time the copies' sessions are used at.
    long long now = 0;
    // What run() would have logged, for the machine's log.
    std::vector<std::string> warnings;

    // A keys/claim or keys/query answer: the request it answers.
    std::string requestId;
    nlohmann::ordered_json claimed;
    // A keys/query answer, and its devices once checked.
    nlohmann::ordered_json queried;
    CheckedDeviceKeys checkedDevices;
    // A room key share: the outbound session and the index its key starts at.
    std::string roomId;
    std::string sessionId;
    std::uint32_t messageIndex = 0;

private:
    void openSession(NewSession& wanted);
    void encrypt(Message& message);
    void decryptInbound();
    void prepareRoomKey(Inbound& message);

    PickleKey pickleKey_;
    std::optional<OlmAccountHolder> account_;
};

} // namespace tessaly::platform::matrix::crypto
