/*
 * Builds, wires and tears down verification for the client. Incoming to-device messages and syncs
 * flow into the manager; its verified signal, and secrets that the encryption receives, flow on to
 * the follow-up. Both objects work on the client's encryption, so that must exist before the start
 * and outlive them.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/verification_follow_up.h"
#include "platform/matrix/verification_keys.h"
#include "platform/matrix/verification_manager.h"
#include "platform/matrix/verification_sender.h"

namespace tessaly::platform::matrix {
namespace {

// The master keys of us and that user; nothing until we know both, so only
// SAS over the device keys is offered then.
std::optional<verification::MasterKeys> masterKeysOf(const crypto::CryptoMachine& machine,
                                                       const std::string& theirUserId)
{
    const std::optional<crypto::StoredCrossSigningKey> ours = machine.masterKey(machine.userId());
    if (!ours)
        return std::nullopt;
    verification::MasterKeys keys;
    keys.ours = ours->publicKey;
    // Blocking wins: a key that is verified and blocked gives false.
    keys.oursTrusted = ours->verified && !ours->blocked;
    // When we verify another device of our own, there is no second master key to look up and
    // keys.theirs keeps its default.
    if (theirUserId != machine.userId()) {
        const std::optional<crypto::StoredCrossSigningKey> theirs = machine.masterKey(theirUserId);
        if (!theirs)
            return std::nullopt;
        keys.theirs = theirs->publicKey;
    }
    return keys;
}

} // namespace

void MatrixClient::startVerification()
{
    // The user id, device id and encryption must be set by now; all three are dereferenced below.
    ClientEncryption* encryption = encryption_.get();
    VerificationIdentity us{*userId_, *deviceId_, encryption->machine().ed25519Key()};
    verification_ = std::make_unique<VerificationManager>(
        std::move(us), std::make_shared<ApiVerificationSender>(api(), QPointer<ClientEncryption>(encryption)),
        std::make_shared<ClientVerificationKeys>(*encryption));
    // The callbacks capture the plain pointer, which does not keep the encryption alive.
    verification_->setRoomDecryption([encryption](const std::string& roomId, const StoredEvent& event) {
        return encryption->decrypt(roomId, event);
    });
    verification_->setMasterKeys(
        [encryption](const std::string& theirUserId) { return masterKeysOf(encryption->machine(), theirUserId); });
    // Qt drops these connections when either end is destroyed, so stopVerification has nothing to
    // disconnect.
    connect(encryption, &ClientEncryption::toDeviceReceived, verification_.get(),
            &VerificationManager::receiveToDevice);
    connect(this, &MatrixClient::synced, verification_.get(), &VerificationManager::receiveSync);

    verificationFollowUp_ = std::make_unique<VerificationFollowUp>(api(), *encryption);
    connect(verification_.get(), &VerificationManager::verified, verificationFollowUp_.get(),
            &VerificationFollowUp::verified);
    connect(encryption, &ClientEncryption::secretReceived, verificationFollowUp_.get(),
            &VerificationFollowUp::receiveSecret);
}

void MatrixClient::stopVerification()
{
    // Taken down in the reverse order of creation: the receiver of the verified signal goes before
    // its sender.
    verificationFollowUp_.reset();
    verification_.reset();
}

} // namespace tessaly::platform::matrix
