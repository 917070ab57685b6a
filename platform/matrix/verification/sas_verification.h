#pragma once

#include "platform/matrix/verification/sas_holder.h"
#include "platform/matrix/verification/sas_strings.h"
#include "platform/matrix/verification/verification_transport.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

// The cross-signing master keys of both users as this device knows them.
struct MasterKeys {
    std::string ours; // our user's master cross-signing key; empty when none
    bool oursTrusted = false;
    std::string theirs; // another user's master key; unused between our own devices
};

struct SasVerificationSetup {
    SasDevice us;
    std::string ourKeyId; // "ed25519:<our device id>"
    std::string ourKey;   // our device's ed25519 key, unpadded base64
    SasDevice them;
    // The ed25519 key we know for their device, which their MAC must prove;
    // empty when we know none. Read when the MAC arrives, so a key query may
    // still answer meanwhile.
    std::function<std::string()> theirKey;
    VerificationTransport transport;
    // Our master key is MACed when we trust it; theirs is proved when their
    // MAC covers the one we know. Absent: the device keys only.
    std::function<std::optional<MasterKeys>()> masterKeys;
};

// The m.sas.v1 method of one verification, without I/O: start, accept, key
// and MAC. Steps that break the protocol throw VerificationFailure; the
// request around it turns that into a cancel, and owns request, done and
// time-outs.
class SasVerification {
public:
    enum class State { created, started, offered, accepted, keysExchanged, macSent, macsExchanged };

    explicit SasVerification(SasVerificationSetup setup);

    // Our m.key.verification.start.
    VerificationMessage start();
    // Their start, as received; answered by accept().
    void receiveStart(const nlohmann::ordered_json& content);
    VerificationMessage accept();
    // accept, key and mac.
    VerificationMessages receive(std::string_view eventType, const nlohmann::ordered_json& content);
    // The user saw the same SAS on both devices: our MAC.
    VerificationMessages confirm();

    State state() const { return state_; }
    bool weStarted() const { return weStarted_; }
    // Shown from keysExchanged on, when that way of showing was agreed.
    std::optional<std::array<int, 7>> emoji() const;
    std::optional<std::array<int, 3>> decimals() const;
    // Their key ids whose MAC checked; empty until both MACs went.
    std::vector<std::string> verifiedKeys() const;

private:
    VerificationMessages onAccept(const nlohmann::ordered_json& content);
    VerificationMessages onKey(const nlohmann::ordered_json& content);
    VerificationMessages onMac(const nlohmann::ordered_json& content);
    void showSas(const std::string& theirPublicKey);
    bool agreed(std::string_view sasMethod) const;
    void noteMacs();
    // The master key their MAC may prove: ours between our own devices.
    std::string theirMasterKey() const;

    SasVerificationSetup setup_;
    SasHolder sas_ = SasHolder::create();
    State state_ = State::created;
    bool weStarted_ = false;
    nlohmann::ordered_json startContent_; // ours as sent, or theirs as received
    std::string commitment_;              // theirs when we started, else ours
    SasMacMethod macMethod_ = SasMacMethod::hkdfHmacSha256V2;
    std::string macName_;
    std::vector<std::string> sasMethods_;
    std::vector<std::uint8_t> sasBytes_;
    std::vector<std::string> verifiedKeys_;
    bool theirMacChecked_ = false;
};

} // namespace tessaly::platform::matrix::verification
