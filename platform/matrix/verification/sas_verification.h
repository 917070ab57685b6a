#pragma once

#include "platform/matrix/verification/sas_holder.h"
#include "platform/matrix/verification/sas_strings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

// One to-device event to send to the other device.
struct VerificationMessage {
    std::string eventType;
    nlohmann::ordered_json content;
};
using VerificationMessages = std::vector<VerificationMessage>;

struct SasVerificationSetup {
    SasDevice us;
    std::string ourKeyId; // "ed25519:<our device id>"
    std::string ourKey;   // our device's ed25519 key, unpadded base64
    SasDevice them;
    std::string theirKey; // the ed25519 key we know for their device, which their
                          // MAC must prove
    std::string transactionId;
    std::function<long long()> clock; // milliseconds since the epoch
    bool weRequest = false;
};

// One m.sas.v1 verification with one other device, without I/O: each step
// returns the messages to send. A step that does not fit the current state
// sends nothing and changes nothing.
class SasVerification {
public:
    enum class State { requested, ready, started, accepted, keysExchanged, macSent, done, cancelled };

    explicit SasVerification(SasVerificationSetup setup);

    // The requester's m.key.verification.request.
    VerificationMessages request();
    // The responder's m.key.verification.ready once the user takes the request.
    VerificationMessages acceptRequest();
    VerificationMessages receive(std::string_view eventType, const nlohmann::ordered_json& content);
    // The user saw the same SAS on both devices.
    VerificationMessages confirm();
    // The user saw different SAS.
    VerificationMessages mismatch();
    VerificationMessages cancel();
    // Cancels when ten minutes passed since the request or the last message.
    VerificationMessages checkTimeout();

    State state() const { return state_; }
    // Shown from keysExchanged on, when that way of showing was agreed.
    std::optional<std::array<int, 7>> emoji() const;
    std::optional<std::array<int, 3>> decimals() const;
    const std::string& cancelCode() const { return cancelCode_; }
    const std::string& cancelReason() const { return cancelReason_; }
    // Their key ids whose MAC checked; empty until done.
    std::vector<std::string> verifiedKeys() const;

private:
    VerificationMessages dispatch(std::string_view eventType, const nlohmann::ordered_json& content);
    VerificationMessages onRequest(const nlohmann::ordered_json& content);
    VerificationMessages onReady(const nlohmann::ordered_json& content);
    VerificationMessages onStart(const nlohmann::ordered_json& content);
    VerificationMessages onAccept(const nlohmann::ordered_json& content);
    VerificationMessages onKey(const nlohmann::ordered_json& content);
    VerificationMessages onMac(const nlohmann::ordered_json& content);
    VerificationMessages onDone();

    void checkFromDevice(const nlohmann::ordered_json& content) const;
    // from_device and methods of a request or ready.
    void checkOffer(const nlohmann::ordered_json& content) const;
    void showSas(const std::string& theirPublicKey);
    bool agreed(std::string_view sasMethod) const;
    bool finished() const { return state_ == State::done || state_ == State::cancelled; }
    VerificationMessage doneMessage();
    VerificationMessage message(std::string_view eventType, nlohmann::ordered_json content);
    VerificationMessages cancelWith(std::string_view code, std::string reason);

    SasVerificationSetup setup_;
    SasHolder sas_ = SasHolder::create();
    State state_ = State::requested;
    bool requestSeen_ = false;
    long long lastActivity_ = 0;
    nlohmann::ordered_json startContent_; // ours, as sent, for the commitment
    std::string theirCommitment_;
    SasMacMethod macMethod_ = SasMacMethod::hkdfHmacSha256V2;
    std::vector<std::string> sasMethods_;
    std::vector<std::uint8_t> sasBytes_;
    std::vector<std::string> verifiedKeys_;
    bool theirMacChecked_ = false;
    bool doneSent_ = false;
    std::string cancelCode_;
    std::string cancelReason_;
};

} // namespace tessaly::platform::matrix::verification
