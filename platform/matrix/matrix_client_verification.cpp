#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/verification_keys.h"
#include "platform/matrix/verification_manager.h"
#include "platform/matrix/verification_sender.h"

namespace tessaly::platform::matrix {

void MatrixClient::startVerification()
{
    ClientEncryption* encryption = encryption_.get();
    VerificationIdentity us{*userId_, *deviceId_, encryption->machine().ed25519Key()};
    verification_ = std::make_unique<VerificationManager>(
        std::move(us), std::make_shared<ApiVerificationSender>(api(), QPointer<ClientEncryption>(encryption)),
        std::make_shared<ClientVerificationKeys>(*encryption));
    verification_->setRoomDecryption([encryption](const std::string& roomId, const StoredEvent& event) {
        return encryption->decrypt(roomId, event);
    });
    connect(encryption, &ClientEncryption::toDeviceReceived, verification_.get(),
            &VerificationManager::receiveToDevice);
    connect(this, &MatrixClient::synced, verification_.get(), &VerificationManager::receiveSync);
}

} // namespace tessaly::platform::matrix
