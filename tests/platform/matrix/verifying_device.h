#pragma once

#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/key_verification.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/verification_manager.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::testing {

// One logged-in device of ours with encryption and device verification,
// over its own store and sync loop.
class VerifyingDevice {
public:
    struct Verified {
        std::string userId;
        std::string deviceId;
        std::vector<std::string> keyIds;
    };

    VerifyingDevice(const QUrl& server, const std::string& user, const std::string& password);

    platform::matrix::MatrixClient& client() { return *client_; }
    platform::matrix::VerificationManager& verification() { return *client_->verification(); }
    const std::string& userId() const { return *client_->userId(); }
    const std::string& deviceId() const { return *client_->deviceId(); }
    // The last request that reached this device.
    platform::matrix::KeyVerification* incoming() const { return incoming_; }
    const std::vector<Verified>& verified() const { return verified_; }

    // Awaits syncs until done() holds; false when the budget runs out first.
    // Other devices go on syncing meanwhile; the check also runs every half second.
    bool syncUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = kAwaitCeiling);
    bool knowsDevice(const std::string& userId, const std::string& deviceId);
    bool hasVerified(const std::string& userId, const std::string& deviceId);
    // The device's trust as the signatures we hold tell it; unverified for an unknown device.
    platform::matrix::crypto::TrustState trustOf(const std::string& userId, const std::string& deviceId);
    // Creates the account's cross-signing keys, secret storage and key backup, and signs
    // this device; false when the bootstrap did not get through.
    bool bootstrapCrossSigning();

private:
    QTemporaryDir dir_;
    std::unique_ptr<platform::matrix::MatrixClient> client_;
    platform::matrix::KeyVerification* incoming_ = nullptr;
    std::vector<Verified> verified_;
};

// Syncs until the verification is in that state; false when the budget runs out.
bool reaches(VerifyingDevice& device, platform::matrix::KeyVerification* verification,
             platform::matrix::verification::VerificationState state);

} // namespace tessaly::testing
