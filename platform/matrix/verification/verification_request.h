#pragma once

#include "platform/matrix/verification/qr_verification.h"
#include "platform/matrix/verification/sas_verification.h"
#include "platform/matrix/verification/verification_transport.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

// Where a verification stands, named by what the user sees.
enum class VerificationState {
    waitingAccept, // we asked; no device answered yet
    askAccept,     // they asked, or started without asking; the user may accept
    askChoice,     // both sides are ready; a method is to be chosen
    waitingKeys,   // a method started; the other side is still answering
    askSas,        // the SAS is shown and waits for the user's answer
    waitingSas,    // we confirmed; their MAC is awaited
    waitDone,      // both sides checked; their done is awaited
    showQRSuccess, // we scanned their code; they confirm that they saw us scan
    confirmQRScan, // they scanned our code; the user confirms that they saw it
    done,
    error,         // cancelled by either side, timed out or failed
};

// "waitingAccept", "askSas", ...
std::string_view stateName(VerificationState state);

// What a QR code shows besides the device keys.
struct VerificationRequestSetup {
    SasDevice us;
    std::string ourKey; // our device's ed25519 key
    std::string theirUserId;
    // Empty until a device answers: a request to all our devices, or in a room.
    std::string theirDeviceId;
    VerificationTransport transport;
    // What we offer in request and ready; m.sas.v1 among them.
    std::vector<std::string> methods;
    std::function<long long()> clock; // milliseconds since the epoch
    // The ed25519 key we know for their device, empty when none.
    std::function<std::string(const std::string& deviceId)> theirDeviceKey;
    // Set when the QR methods are among `methods`.
    std::optional<MasterKeys> qr;
    // The master keys as known when the SAS MACs go and come.
    std::function<std::optional<MasterKeys>()> masterKeys;
};

// One verification between two devices, without I/O: the request and its
// ready, the method started after it (m.sas.v1, or the QR code method when
// both offered it), done, cancel and the ten-minute time-out. Each step returns the messages to send; a step that
// does not fit the current state sends nothing and changes nothing.
class VerificationRequest {
public:
    // We sent the request (VerificationTransport::request) and await a ready.
    static VerificationRequest outgoing(VerificationRequestSetup setup);
    // We start SAS with one device without asking first, as older clients do.
    static VerificationRequest withoutRequest(VerificationRequestSetup setup);
    // Their first message (request, or a start without one) is to be received.
    static VerificationRequest incoming(VerificationRequestSetup setup);

    VerificationRequest(VerificationRequest&&) noexcept;
    VerificationRequest& operator=(VerificationRequest&&) noexcept;
    ~VerificationRequest();

    VerificationMessages receive(std::string_view type, const nlohmann::ordered_json& content);
    // Their request gets our ready; their start without request, our accept.
    VerificationMessages accept();
    VerificationMessages startSas();
    // The bytes read from their screen: our reciprocate start when they fit.
    VerificationMessages scanQrCode(std::span<const std::uint8_t> bytes);
    // The user saw the other device scan our code.
    VerificationMessages confirmQrScan();
    // The user saw the same SAS on both devices.
    VerificationMessages confirm();
    // The user saw different SAS.
    VerificationMessages mismatch();
    VerificationMessages cancel();
    // Cancels with this code, which is also the reason; nothing once finished.
    VerificationMessages cancelWithCode(std::string_view code);
    // Cancels when ten minutes passed since the request or the last message.
    VerificationMessages checkTimeout();

    VerificationState state() const { return state_; }
    bool weRequested() const { return weRequested_; }
    const VerificationTransport& transport() const { return setup_.transport; }
    const std::string& theirUserId() const { return setup_.theirUserId; }
    const std::string& theirDeviceId() const { return setup_.theirDeviceId; }
    const std::vector<std::string>& theirMethods() const { return theirMethods_; }
    long long lastActivity() const { return lastActivity_; }
    // Our code for them to scan, while a method is to be chosen.
    std::optional<std::vector<std::uint8_t>> qrCode() const;
    // Why the last scanned code was refused; empty when it was not.
    std::string qrScanError() const;
    // Shown while the SAS is compared and after.
    std::optional<std::array<int, 7>> emoji() const;
    std::optional<std::array<int, 3>> decimals() const;
    const std::string& cancelCode() const { return cancelCode_; }
    const std::string& cancelReason() const { return cancelReason_; }
    // Their key ids whose MAC checked; empty until done.
    std::vector<std::string> verifiedKeys() const;

private:
    VerificationRequest(VerificationRequestSetup setup, VerificationState state, bool weRequested);

    VerificationMessages dispatch(const std::string& eventType, const nlohmann::ordered_json& content);
    VerificationMessages onRequest(const nlohmann::ordered_json& content);
    VerificationMessages onReady(const nlohmann::ordered_json& content);
    VerificationMessages onStart(const nlohmann::ordered_json& content);
    VerificationMessages onMethodMessage(const std::string& eventType, const nlohmann::ordered_json& content);
    VerificationMessages onDone();
    void checkFromDevice(const nlohmann::ordered_json& content);
    void checkOffer(const nlohmann::ordered_json& content);
    bool theyWinStartRace() const;
    void newSas();
    void offerQr();
    VerificationMessages onQrMessage(const std::string& eventType, const nlohmann::ordered_json& content);
    VerificationMessages afterQrStep(VerificationMessages out);
    VerificationMessages afterSasStep(VerificationMessages out);
    bool finished() const { return state_ == VerificationState::done || state_ == VerificationState::error; }
    VerificationMessages sent(VerificationMessages messages);
    VerificationMessages cancelWith(std::string_view code, std::string reason);

    VerificationRequestSetup setup_;
    VerificationState state_;
    bool weRequested_;
    bool requested_ = true;   // false for a start without request
    bool firstSeen_ = false;  // the first message of an incoming verification arrived
    bool doneSent_ = false;
    long long lastActivity_ = 0;
    std::vector<std::string> theirMethods_;
    std::unique_ptr<SasVerification> sas_;
    std::unique_ptr<QrVerification> qr_;
    bool qrStarted_ = false; // a reciprocate start went either way
    std::string cancelCode_;
    std::string cancelReason_;
};

// A cancel for a verification that is not ours to drive (m.accepted to the
// devices that did not answer).
VerificationMessage cancelMessage(const VerificationTransport& transport, std::string_view code,
                                  std::string_view reason);

} // namespace tessaly::platform::matrix::verification
