#pragma once

#include "platform/matrix/verification/qr_code.h"
#include "platform/matrix/verification/sas_verification.h"
#include "platform/matrix/verification/verification_events.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

struct QrVerificationSetup {
    SasDevice us;
    std::string ourDeviceKey; // our device's ed25519 key, unpadded base64
    SasDevice them;
    std::string theirDeviceKey; // the ed25519 key we know for their device
    // Our user's master cross-signing key as we know it; empty when none.
    std::string ourMasterKey;
    // This device has verified ourMasterKey.
    bool ourMasterKeyTrusted = false;
    // Another user's master key as we know it; unused for our own devices.
    std::string theirMasterKey;
    // The methods each side offered in its request or ready (method::qrShow,
    // method::qrScan, method::reciprocate).
    std::vector<std::string> ourMethods;
    std::vector<std::string> theirMethods;
    std::string transactionId;
    std::function<long long()> clock; // milliseconds since the epoch
};

// A key that the verification proved, for the caller to mark as verified
// (and to sign with the cross-signing keys).
struct QrVerifiedKey {
    enum class Kind { device, master };
    Kind kind = Kind::device;
    std::string userId;
    std::string keyId; // "ed25519:<device id>" or, for a master key, "ed25519:<key>"
    std::string key;   // unpadded base64

    bool operator==(const QrVerifiedKey&) const = default;
};

// The QR code part of one verification after both sides are ready, without
// I/O: each step returns the messages to send. A step that does not fit the
// current state sends nothing and changes nothing.
//
// Either side may show its code (qrCode()) and either may scan the other's
// (scanned()); whichever happens first decides who shows. The caller passes
// the m.key.verification.start messages of method m.reciprocate.v1 here and
// hands a start of another method to the flow of that method.
class QrVerification {
public:
    enum class State {
        ready,
        // We scanned their code and sent the reciprocate start; their user
        // confirms that they saw us scan.
        waitingForConfirmation,
        // They scanned our code and proved it with the secret; our user
        // confirms that the other device scanned.
        confirmingScan,
        // Our user confirmed; we sent done and wait for theirs.
        waitingForDone,
        done,
        cancelled,
    };

    // Throws QrCodeError when a key of the setup that our code shows is no
    // 32-byte base64 key.
    explicit QrVerification(QrVerificationSetup setup);

    // Our code for the other device to scan; nothing when the methods do not
    // allow it or we lack the keys its mode needs.
    std::optional<std::vector<std::uint8_t>> qrCode() const;

    // The bytes read from their screen. A code that is not a verification
    // code is refused with scanError() and changes nothing else; a code whose
    // transaction, mode or keys do not fit cancels with m.key_mismatch.
    VerificationMessages scanned(std::span<const std::uint8_t> bytes);
    VerificationMessages receive(std::string_view eventType, const nlohmann::ordered_json& content);
    // The user saw the other device scan our code.
    VerificationMessages confirmScanned();
    VerificationMessages cancel();
    // Cancels when ten minutes passed since ready or the last message.
    VerificationMessages checkTimeout();

    State state() const { return state_; }
    const std::string& scanError() const { return scanError_; }
    const std::string& cancelCode() const { return cancelCode_; }
    const std::string& cancelReason() const { return cancelReason_; }
    // What the code vouched for; nothing until done.
    std::optional<QrVerifiedKey> verifiedKey() const;

private:
    struct Shown {
        std::vector<std::uint8_t> bytes;
        std::string secret; // raw bytes
        QrVerifiedKey vouched;
    };

    // Throws QrCodeError when a key of the setup is no 32-byte key.
    std::optional<Shown> makeCode() const;
    // We offered ourMethod, they theirMethod, and both m.reciprocate.v1.
    bool agreed(std::string_view ourMethod, std::string_view theirMethod) const;
    bool sameUser() const { return setup_.us.userId == setup_.them.userId; }
    QrVerifiedKey masterKey(const std::string& userId, const std::string& key) const;
    QrVerifiedKey theirDevice() const;
    // What their code vouches for, after checking it against what we know.
    QrVerifiedKey checkScanned(const QrCodeData& code) const;
    bool weWinStartGlare() const;

    VerificationMessages dispatch(std::string_view eventType, const nlohmann::ordered_json& content);
    VerificationMessages onStart(const nlohmann::ordered_json& content);
    VerificationMessages onDone();
    bool finished() const { return state_ == State::done || state_ == State::cancelled; }
    VerificationMessage message(std::string_view eventType, nlohmann::ordered_json content);
    VerificationMessages cancelWith(std::string_view code, std::string reason);

    QrVerificationSetup setup_;
    std::optional<Shown> shown_;
    State state_ = State::ready;
    long long lastActivity_ = 0;
    std::optional<QrVerifiedKey> pending_; // proved once both sides are done
    std::string scanError_;
    std::string cancelCode_;
    std::string cancelReason_;
};

} // namespace tessaly::platform::matrix::verification
