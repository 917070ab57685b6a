#pragma once

#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_session_holder.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// Olm work for many devices at once, made by a CryptoMachine and handed back
// to it: new sessions from claimed one-time keys, or one message to each
// device through its newest session. It holds copies (our account, each
// session as a pickle) and shares nothing with the machine, so run() may go
// on another thread while the machine carries on; one thread runs it at a time.
class OlmBatch {
public:
    // The first of the device's one-time keys that carries its valid signature opens a session.
    struct NewSession {
        StoredDevice device;
        std::vector<nlohmann::ordered_json> keys;
        std::optional<OlmSessionHolder> opened;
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

    OlmBatch(PickleKey pickleKey, std::optional<OlmAccountHolder> account);
    ~OlmBatch();
    OlmBatch(OlmBatch&&);
    OlmBatch& operator=(OlmBatch&&);

    void run();

    std::vector<NewSession> sessions;
    std::vector<Message> messages;
    // What run() would have logged, for the machine's log.
    std::vector<std::string> warnings;

    // A keys/claim answer: the request it answers.
    std::string requestId;
    nlohmann::ordered_json claimed;
    // A room key share: the outbound session and the index its key starts at.
    std::string roomId;
    std::string sessionId;
    std::uint32_t messageIndex = 0;

private:
    void openSession(NewSession& wanted);
    void encrypt(Message& message);

    PickleKey pickleKey_;
    std::optional<OlmAccountHolder> account_;
};

} // namespace tessaly::platform::matrix::crypto
