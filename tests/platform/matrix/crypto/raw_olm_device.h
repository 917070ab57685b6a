#pragma once

#include "crypto_machine_fixture.h"

#include "platform/matrix/crypto/megolm_sessions.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_session_holder.h"

#include <map>
#include <string>

namespace tessaly::platform::matrix::crypto::testing {

// A device driven straight through libolm, for what a CryptoMachine never
// sends: plaintexts that lie and keys nobody asked for.
class RawOlmDevice {
public:
    // Publishes its signed device keys on the server.
    RawOlmDevice(FakeHomeserver& server, std::string userId, std::string deviceId);

    const std::string& userId() const { return userId_; }
    std::string curve25519() const;
    std::string ed25519() const;
    Json signedDeviceKeys() const;

    // The plaintext an honest device writes for that machine.
    Json plaintext(const CryptoMachine& to, const std::string& type, const Json& content) const;
    // Olm-encrypts the plaintext as it stands and delivers it to the machine's device.
    void sendOlm(const CryptoMachine& to, const Json& plaintext);
    // Takes one of the machine's one-time keys from the server.
    std::string claimOneTimeKey(const CryptoMachine& to);
    // A pre-key message to the machine over a new session from that one-time key,
    // which need not be one the machine still holds.
    OlmMessage preKeyMessage(const CryptoMachine& to, const std::string& oneTimeKey, const Json& plaintext) const;
    void deliverOlm(const CryptoMachine& to, const OlmMessage& message);

    // Puts a signed one-time key of this device on the server, for the machines to claim.
    void publishOneTimeKey();
    // The plaintext of the pre-key message a machine sent this device, from its m.room.encrypted content.
    Json openPreKey(const CryptoMachine& from, const Json& content);

    // A Megolm session of this device's own, with its m.room_key content and events.
    Json roomKey(const std::string& roomId) const;
    Json megolmEvent(const Json& payload);

private:
    FakeHomeserver& server_;
    std::string userId_;
    std::string deviceId_;
    OlmAccountHolder account_ = OlmAccountHolder::create();
    OutboundGroupSession megolm_ = OutboundGroupSession::create();
    std::map<std::string, OlmSessionHolder> sessions_; // by their curve25519 key
};

} // namespace tessaly::platform::matrix::crypto::testing
