#pragma once

#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/wiped_string.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// A secret one of our other devices asked for.
struct CryptoMachine::SecretAsk {
    std::string deviceId;
    std::string requestId;
    std::string name;
    long long askedAt = 0;
    bool is(const std::string& device, const std::string& request) const
    {
        return deviceId == device && requestId == request;
    }
};

// What the machine has handed out and is waiting to hear back about, and
// what it still has to send.
struct CryptoMachine::Pending {
    struct InFlight {
        OutgoingRequest::Kind kind = OutgoingRequest::Kind::toDevice;
        std::vector<std::string> users;     // keys/query, and whose keys a signature upload signs
        std::string roomId;                 // a room key share
        std::string sessionId;
        std::set<std::string> devices;      // the share's recipients
        std::uint32_t messageIndex = 0;     // where the shared key starts
        std::string keyRequestId;           // an m.room_key_request of ours
        std::vector<GroupSessionId> backedUp; // a backup upload's sessions
        OutgoingRequest request;            // sent again after a failure
    };

    bool uploadNeeded = false;
    bool uploadInFlight = false;
    bool queryInFlight = false;
    bool claimInFlight = false;
    // The enabled backup as stored, without its private key.
    struct Backup {
        std::string version;
        std::string publicKey;
    };
    std::optional<Backup> backup;
    bool backupInFlight = false;
    std::map<std::string, InFlight> inFlight;
    // To-device messages and signature uploads waiting to be handed out, with what they are for.
    std::deque<InFlight> queued;
    // Devices whose Olm session broke: a new one and an m.dummy are owed.
    std::set<std::string> wedged;
    std::map<std::string, long long> unwedgedAt;
    // Claims that came back without a key, so we do not ask again at once.
    std::map<std::string, long long> claimFailedAt;
    // Devices a claim gave no usable one-time key, and those told so with m.no_olm.
    std::set<std::string> noOneTimeKey;
    std::set<std::string> noOlmSent;
    // Devices told with m.blacklisted or m.unverified, by outbound session id and code.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> refusedSent;
    // Keys others withheld from us: (room, session, sender key) -> code, and
    // the order they came in. Any device may name any session id, so they are
    // bounded per sending device and in all, the oldest going first.
    // Kept in memory only; after a restart the event shows a plain missing key.
    using WithheldSession = std::tuple<std::string, std::string, std::string>;
    std::map<WithheldSession, std::string> withheldCodes;
    std::deque<WithheldSession> withheldOrder;
    void holdWithheldCode(const WithheldSession& session, const std::string& code);
    std::vector<IncomingKeyRequest> toAnswer;
    std::vector<IncomingKeyRequest> deferred;
    // The devices of other users our key requests went to, by request id: each
    // is asked once per run, and only these may forward us their own session.
    std::map<std::string, std::set<std::pair<std::string, std::string>>> askedOwners; // (user, device)
    // Failed signature uploads by request id, and how often they failed.
    std::map<std::string, int> signatureFailures;
    // Our m.secret.request messages not yet answered: request id -> secret name.
    // Kept in memory only; after a restart a late answer is dropped.
    std::map<std::string, std::string> secretRequests;
    // Secrets our other devices asked for, waiting for an Olm session to them.
    std::vector<SecretAsk> secretsToAnswer;
    // Asked by devices of ours we do not trust yet: a new device's request may
    // arrive before its verification ends here. Answered once it is trusted.
    std::vector<SecretAsk> secretsOnHold;

    // The devices an answer of ours waits for an Olm session to.
    std::set<std::string> answerRecipients(const std::string& ownUserId) const
    {
        std::set<std::string> out;
        for (const IncomingKeyRequest& request : toAnswer)
            out.insert(deviceAddress(request.userId, request.deviceId));
        for (const SecretAsk& ask : secretsToAnswer)
            out.insert(deviceAddress(ownUserId, ask.deviceId));
        return out;
    }
    std::uint64_t counter = 0;
};

// An Olm-decrypted to-device event with the keys that vouch for it.
struct CryptoMachine::OlmPlaintext {
    ToDeviceEvent event;
    std::string senderKey;
    std::string claimedEd25519;
    // Room keys and secrets are in the content.
    ~OlmPlaintext() { wipeStrings(event.content); }
};

} // namespace tessaly::platform::matrix::crypto
