#pragma once

#include "platform/matrix/matrix_client.h"
#include "platform/matrix/security_bootstrap.h"
#include "platform/matrix/uia_request.h"

#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class ClientEncryption;

// One signed-in device with its own stores, which can be started again on them.
class BootstrapTestDevice {
public:
    BootstrapTestDevice(const QUrl& server, const std::string& user, const std::string& password);

    MatrixClient& client() { return *client_; }
    ClientEncryption& encryption();
    // A new client on the same stores and session, as after a restart of the app.
    void restart();
    // Waits through syncs until the room's state is stored.
    bool knowsRoom(const std::string& roomId);
    // The bodies of the room's stored encrypted events as this device decrypts them.
    std::vector<std::string> decryptedBodies(const std::string& roomId);

private:
    std::unique_ptr<MatrixClient> makeClient();

    QUrl server_;
    QTemporaryDir dir_;
    std::unique_ptr<MatrixClient> client_;
    LoginResult login_;
};

// Answers the bootstrap's questions from fixed answers and notes every state.
class ScriptedBootstrapHandler : public BootstrapHandler {
public:
    struct Answers {
        bool wipeSecretStorage = false;
        bool useExistingSecretStorage = false;
        std::optional<SecretStorageKey> unlockWith;
        bool ignoreBadSecrets = true;
        std::optional<std::string> passphrase;
        bool wipeCrossSigning = false;
        bool setUpCrossSigning = true;
        bool wipeOnlineKeyBackup = false;
        bool setUpOnlineKeyBackup = true;
    };

    explicit ScriptedBootstrapHandler(Answers answers) : answers_(std::move(answers)) {}

    const std::vector<BootstrapState>& states() const { return states_; }
    const std::vector<std::string>& badSecrets() const { return badSecrets_; }
    const BootstrapReport& last() const { return last_; }

    void stateChanged(const BootstrapReport& report) override;
    QCoro::Task<bool> wipeSecretStorage() override;
    QCoro::Task<bool> useExistingSecretStorage() override;
    QCoro::Task<std::optional<SecretStorageKey>> unlockSecretStorage(std::string keyId) override;
    QCoro::Task<bool> ignoreBadSecrets(std::vector<std::string> names) override;
    QCoro::Task<NewKeyChoice> newSecretStorageKey() override;
    QCoro::Task<bool> wipeCrossSigning() override;
    QCoro::Task<bool> setUpCrossSigning() override;
    QCoro::Task<bool> wipeOnlineKeyBackup() override;
    QCoro::Task<bool> setUpOnlineKeyBackup() override;

private:
    Answers answers_;
    std::vector<BootstrapState> states_;
    std::vector<std::string> badSecrets_;
    BootstrapReport last_;
};

// Answers the client's auth requests with the given passwords in turn;
// cancels with "no password left" once they run out.
class PasswordAnswerer {
public:
    PasswordAnswerer(MatrixClient& client, std::string userId, std::vector<std::string> passwords);

    // The rejection count and server error code of each request heard.
    struct Heard {
        UiaRequest* request;
        int rejections;
        std::optional<std::string> errcode;
    };
    const std::vector<Heard>& heard() const { return heard_; }

private:
    std::string userId_;
    std::deque<std::string> passwords_;
    std::vector<Heard> heard_;
    UiaRequests::Subscription subscription_;
};

} // namespace tessaly::platform::matrix
