#pragma once

#include "core/security/server_secret_storage_state.h"
#include "platform/matrix/security_bootstrap.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class UiaRequests;
} // namespace tessaly::platform::matrix

namespace tessaly::core {


// One bootstrap's answers and its result. The result is settled once: by the
// library's end, or earlier by an answer that refuses to go on; what the
// library reports after that is ignored.
class BootstrapStateHandler : public platform::matrix::BootstrapHandler {
public:
    // A yes-or-no question's answer, after its debug line when it has one.
    struct Answer {
        bool yes;
        const char* debugLine;
    };
    // The answers and texts of one kind of bootstrap.
    struct Script {
        const char* statePrefix;
        const char* failureLog;
        const char* failureWithoutError;
        // Absent: no debug line for a failure.
        const char* failureDebug;
        Answer wipeSecretStorage;
        Answer useExistingSecretStorage;
        Answer ignoreBadSecrets;
        Answer wipeCrossSigning;
        Answer setUpCrossSigning;
        Answer wipeOnlineKeyBackup;
        Answer setUpOnlineKeyBackup;
    };

    void stateChanged(const platform::matrix::BootstrapReport& report) override;
    QCoro::Task<bool> wipeSecretStorage() override;
    QCoro::Task<bool> useExistingSecretStorage() override;
    QCoro::Task<bool> ignoreBadSecrets(std::vector<std::string> names) override;
    QCoro::Task<bool> wipeCrossSigning() override;
    QCoro::Task<bool> setUpCrossSigning() override;
    QCoro::Task<bool> wipeOnlineKeyBackup() override;
    QCoro::Task<bool> setUpOnlineKeyBackup() override;

    // Runs the library's bootstrap with this handler, its auth asked through
    // `uia` and its record kept in `journal`; the recovery key of a new key,
    // or absent; throws the settled error.
    QCoro::Task<std::optional<std::string>> run(platform::matrix::MatrixClient& client,
                                                platform::matrix::UiaRequests& uia,
                                                platform::matrix::BootstrapJournal& journal);

protected:
    explicit BootstrapStateHandler(const Script& script) : script_(script) {}

    // Settles the result with the state error and stops the library's bootstrap.
    [[noreturn]] void refuse(const QString& message, const std::string& stopText);
    // The library is done; the result is the recovery key of a new key, or absent.
    virtual void finished(const std::optional<std::string>& recoveryKey) = 0;
    void settle(std::optional<std::string> recoveryKey);

private:
    void failed(const std::exception_ptr& error);

    const Script& script_;
    bool done_ = false;
    bool settled_ = false;
    std::optional<std::string> recoveryKey_;
    std::exception_ptr error_;
};

// Creates secret storage only where the account has none: existing
// cross-signing keys and backup stay, and a key the server already names
// makes it refuse (the user must restore instead).
class KeepExistingBootstrap final : public BootstrapStateHandler {
public:
    using Probe = std::function<QCoro::Task<ServerSecretStorageState>()>;
    explicit KeepExistingBootstrap(Probe serverKeyState);

    QCoro::Task<std::optional<platform::matrix::SecretStorageKey>> unlockSecretStorage(std::string keyId) override;
    QCoro::Task<platform::matrix::NewKeyChoice> newSecretStorageKey() override;

private:
    void finished(const std::optional<std::string>& recoveryKey) override;

    Probe serverKeyState_;
};

// Replaces secret storage, cross-signing keys and backup with new ones.
class ReplaceAllBootstrap final : public BootstrapStateHandler {
public:
    // An empty passphrase makes a random key.
    explicit ReplaceAllBootstrap(QString passphrase);

    QCoro::Task<std::optional<platform::matrix::SecretStorageKey>> unlockSecretStorage(std::string keyId) override;
    QCoro::Task<platform::matrix::NewKeyChoice> newSecretStorageKey() override;

private:
    void finished(const std::optional<std::string>& recoveryKey) override;

    QString passphrase_;
};

} // namespace tessaly::core
