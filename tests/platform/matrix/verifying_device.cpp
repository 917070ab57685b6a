#include "verifying_device.h"

#include "devserver_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/matrix_store.h"
#include "security_bootstrap_test_device.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <algorithm>

namespace tessaly::testing {
namespace {

using namespace platform::matrix;

crypto::CrossSigningIdentity identityOf(crypto::CryptoStore& store, const std::string& userId)
{
    using crypto::KeyUsage;
    crypto::CrossSigningIdentity identity;
    for (const crypto::StoredCrossSigningKey& key : store.crossSigningKeys(userId)) {
        if (crypto::hasUsage(key.key, KeyUsage::master))
            identity.master = key;
        else if (crypto::hasUsage(key.key, KeyUsage::selfSigning))
            identity.selfSigning = key;
        else if (crypto::hasUsage(key.key, KeyUsage::userSigning))
            identity.userSigning = key;
    }
    return identity;
}

} // namespace

VerifyingDevice::VerifyingDevice(const QUrl& server, const std::string& user, const std::string& password)
{
    client_ = loggedInClient(server, dir_, user, password, "verifying device");
    QObject::connect(&verification(), &VerificationManager::requestReceived, client_.get(),
                     [this](KeyVerification* verification) { incoming_ = verification; });
    QObject::connect(
        &verification(), &VerificationManager::verified, client_.get(),
        [this](const std::string& userId, const std::string& deviceId, const std::vector<std::string>& keyIds) {
            verified_.push_back({userId, deviceId, keyIds});
        });
}

bool VerifyingDevice::syncUntil(const std::function<bool()>& done, std::chrono::milliseconds budget)
{
    return waitUntil(client_.get(), &MatrixClient::synced, done, budget, std::chrono::milliseconds(500));
}

bool VerifyingDevice::knowsDevice(const std::string& userId, const std::string& deviceId)
{
    const auto devices = client_->encryption()->machine().devices(userId);
    return std::any_of(devices.begin(), devices.end(),
                       [&](const crypto::StoredDevice& device) { return device.deviceId == deviceId; });
}

bool VerifyingDevice::hasVerified(const std::string& userId, const std::string& deviceId)
{
    const auto devices = client_->encryption()->machine().devices(userId);
    return std::any_of(devices.begin(), devices.end(), [&](const crypto::StoredDevice& device) {
        return device.deviceId == deviceId && device.verified;
    });
}

crypto::TrustState VerifyingDevice::trustOf(const std::string& userId, const std::string& deviceId)
{
    ClientEncryption& encryption = *client_->encryption();
    const auto devices = encryption.machine().devices(userId);
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const crypto::StoredDevice& known) { return known.deviceId == deviceId; });
    if (device == devices.end())
        return crypto::TrustState::unverified;
    return crypto::trustStateOf(*device, identityOf(encryption.cryptoStore(), userId),
                                identityOf(encryption.cryptoStore(), this->userId()));
}

bool VerifyingDevice::bootstrapCrossSigning()
{
    ScriptedBootstrapHandler handler(ScriptedBootstrapHandler::Answers{});
    SecurityBootstrap bootstrap(*client_);
    return awaitTask(bootstrap.run(handler)).has_value();
}

bool reaches(VerifyingDevice& device, KeyVerification* verification, verification::VerificationState state)
{
    return device.syncUntil([&] { return verification->state() == state; });
}

} // namespace tessaly::testing
