#pragma once

#include <QCoroTask>
#include <QObject>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

namespace crypto {
struct ReceivedSecret;
}

class ClientEncryption;
class MatrixApi;

// What a finished verification leads to: our cross-signing signature on the
// device or identity that was verified and, once another device of ours is
// verified, the account's secrets this device lacks, asked from it and put
// to use (cross-signing keys checked against the server's, the backup key
// restoring the room keys).
class VerificationFollowUp : public QObject {
    Q_OBJECT
public:
    VerificationFollowUp(std::shared_ptr<MatrixApi> api, ClientEncryption& encryption);
    ~VerificationFollowUp() override;

    // VerificationManager::verified.
    void verified(const std::string& userId, const std::string& deviceId, const std::vector<std::string>& keyIds);
    // ClientEncryption::secretReceived.
    void receiveSecret(const crypto::ReceivedSecret& secret);
    // Asks our other devices for the secrets this device lacks; a secret
    // already asked for is not asked again.
    void askForMissingSecrets();

Q_SIGNALS:
    void crossSigningImported();
    void backupRestored(std::size_t newSessions);
    // A secret arrived but could not be used; the reason never holds it.
    void secretRefused(const std::string& name, const std::string& reason);

private:
    void ask(const std::string& name);
    void keepSeed(const crypto::ReceivedSecret& secret);
    QCoro::Task<void> importCrossSigning();
    QCoro::Task<void> restoreBackup(std::string encodedKey);

    std::shared_ptr<MatrixApi> api_;
    ClientEncryption& encryption_;
    std::map<std::string, std::string> asked_; // secret name -> request id
    std::map<std::string, std::string> seeds_; // secret name -> seed, wiped when done
};

} // namespace tessaly::platform::matrix
