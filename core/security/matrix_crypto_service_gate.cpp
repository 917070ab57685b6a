/*
 * Decides what the user meets at the encryption step: saving a new key, restoring existing keys,
 * setting up, or nothing. The gate looks at the client's own state first, then combines separate
 * checks for a key backup, cross-signing and other devices. Those checks log a failure and answer
 * false, while the guard accountMayHaveExistingKeys takes doubt as a yes, so one cannot stand in
 * for the other. Server lookups accept a not-found reply as a real answer and keep it apart from
 * other errors.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/security/server_secret_storage_state.h"
#include "core/security/diagnostic_text.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::core {
namespace {

using platform::matrix::MatrixError;

} // namespace

// An exception from finishUnfinishedKeySetup leaves this method, because that call stands before
// the try. A std::exception in the checks further down does not; it is logged and the method still
// gives a verdict.
QCoro::Task<EncryptionGateRequirement> MatrixCryptoService::checkEncryptionGateRequirement()
{
    // Before anything asks for a key: the user may never have seen the key of
    // a set-up this device made.
    if (co_await finishUnfinishedKeySetup())
        co_return EncryptionGateRequirement::needsKeySaved;
    try {
        auto* encryption = client().encryption();
        // All three must hold: encryption is on, the machine knows a backup version, and the
        // backup key is held here. A version without its key is not enough, so the full check goes
        // on.
        if (encryption && encryption->machine().backupVersion() && encryption->hasBackupKey()) {
            debugConsole(QStringLiteral("🔐 Thiết bị đã mở khoá SSSS — bỏ qua cổng mã hoá"));
            co_return EncryptionGateRequirement::alreadyUnlocked;
        }
    } catch (const std::exception& error) {
        // A failed look at the local state is no verdict; the checks below decide instead.
        debugConsole(QStringLiteral("⚠️ Không kiểm tra được trạng thái SSSS cache: ") + errorText(error));
    }
    // For example, backup=false with crossSigning=true gives needsRestore, while false for both
    // gives needsSetup even with otherDevices=true. A lookup that failed arrives here as false,
    // just like an absent item.
    const bool backup = co_await hasExistingBackup();
    const bool crossSigning = co_await hasExistingCrossSigning();
    // Used for the log line only; the verdict below does not read it.
    const bool otherDevices = co_await hasOtherActiveDevices();
    AppLogService::info(QStringLiteral("Cổng mã hoá: hasBackup=") + boolText(backup) + QStringLiteral(", hasCrossSigning=")
                            + boolText(crossSigning) + QStringLiteral(", hasOtherDevices=") + boolText(otherDevices),
                        QStringLiteral("E2EE-GATE"));
    // Other devices alone hold nothing to restore: a sign-in elsewhere that never
    // set up keys must not send the user after a key that does not exist.
    co_return (backup || crossSigning) ? EncryptionGateRequirement::needsRestore : EncryptionGateRequirement::needsSetup;
}

// The result stays false when readExistingBackup throws. Code that must tell "no backup" from
// "could not ask" has to call readExistingBackup itself.
QCoro::Task<bool> MatrixCryptoService::hasExistingBackup()
{
    bool exists = false;
    try {
        exists = co_await readExistingBackup();
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Backup check failed: ") + errorText(error));
    }
    co_return exists;
}

// Asks three sources in turn and stops at the first yes: the key id known to the client, the
// default key in the account data, and the active backup version. It returns false only when the
// server lookups answered and held nothing, and throws when that could not be established.
QCoro::Task<bool> MatrixCryptoService::readExistingBackup()
{
    auto& client = this->client();
    if (!client.isLogged())
        throw MatrixServiceError(QStringLiteral("Matrix client not logged in"));
    if (client.secretStorage().hasSecretStorage()) {
        const auto keyId = co_await client.secretStorage().defaultKeyId();
        if (keyId && !keyId->empty()) {
            debugConsole(QStringLiteral("🔍 Backup check: in-memory defaultKeyId=") + QString::fromStdString(*keyId));
            co_return true;
        }
    }
    // Held as a shared pointer, so the requests below do not depend on the client object staying
    // in place during the awaits.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
    const std::string userId = client.userId().value_or(std::string());
    // Absent data is an answer; any other failure of both lookups is none.
    std::exception_ptr failure;
    try {
        const auto content = co_await api->accountData(userId, platform::matrix::kDefaultKeyEventType);
        if (const QString key = json_fields::textOf(content, "key"); !key.isEmpty()) {
            debugConsole(QStringLiteral("🔍 Backup check: server account_data defaultKeyId=") + key);
            co_return true;
        }
    } catch (const std::exception& error) {
        // A failure here is kept rather than thrown, because the backup version may still settle
        // the question. If the account data times out and the next lookup returns version 4, the
        // result is true; if that lookup is not found, the kept failure is thrown at the end.
        if (!platform::matrix::isNotFound(error))
            failure = std::current_exception();
    }
    try {
        const auto version = co_await api->getBackupVersion();
        if (const QString text = json_fields::textOf(version, "version"); !text.isEmpty()) {
            debugConsole(QStringLiteral("🔍 Backup check: server active key backup version=") + text);
            co_return true;
        }
    } catch (const std::exception& error) {
        // No later source could still say yes, so an error other than not-found leaves at once,
        // ahead of a failure kept from the first lookup.
        if (!platform::matrix::isNotFound(error))
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return false;
}

QCoro::Task<bool> MatrixCryptoService::hasExistingCrossSigning()
{
    try {
        auto& client = this->client();
        if (!client.isLogged())
            co_return false;
        const std::string userId = client.userId().value_or(std::string());
        // The master key is looked up in the local machine, so the own keys are refreshed first;
        // otherwise cross-signing set up on another device could be missed.
        co_await refreshOwnDeviceKeys();
        // The client may have been replaced during the refresh: read the current one.
        auto* encryption = session_.client().encryption();
        // userId was read before the await. Comparing it with the current client's id keeps the
        // answer from mixing two accounts after a switch, and an empty id does not count.
        const bool master = encryption && !userId.empty() && session_.client().userId() == userId
            && encryption->machine().masterKey(userId);
        debugConsole(QStringLiteral("🔍 Cross-signing check: masterKey=") + boolText(master)
                     + QStringLiteral(", hasCrossSigning=") + boolText(master));
        co_return master;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Cross-signing check failed: ") + errorText(error));
        co_return false;
    }
}

QCoro::Task<bool> MatrixCryptoService::hasOtherActiveDevices()
{
    try {
        auto& client = this->client();
        if (!client.isLogged())
            co_return false;
        const std::string own = client.deviceId().value_or(std::string());
        // The server's list now, not the shared one of a few seconds ago: a
        // device that signed in meanwhile counts.
        const std::vector<platform::matrix::DeviceInfo> devices = co_await client.getDevices();
        // With own = A and a list of A and B, the count is 1. If the client has no device id, own
        // is empty and each device with a non-empty id counts as another one.
        const auto others = std::count_if(devices.begin(), devices.end(),
                                          [&own](const auto& device) { return device.deviceId != own; });
        debugConsole(QStringLiteral("🔍 Other devices check: count=") + QString::number(others)
                     + QStringLiteral(", hasOthers=") + boolText(others > 0));
        co_return others > 0;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Other devices check failed: ") + errorText(error));
        co_return false;
    }
}

// Returns false only after each source has answered that nothing exists. Being signed out, an
// unknown state or a failed request gives true. The local checks come first, since a yes from them
// saves the requests.
QCoro::Task<bool> MatrixCryptoService::accountMayHaveExistingKeys()
{
    try {
        auto& client = this->client();
        const std::string userId = client.userId().value_or(std::string());
        if (!client.isLogged() || userId.empty())
            co_return true;
        if (client.secretStorage().hasSecretStorage())
            co_return true;
        if (auto* encryption = client.encryption(); encryption && encryption->machine().masterKey(userId))
            co_return true;
        // Compared with absent rather than with present, so that unknown also ends here with a
        // yes.
        if (co_await serverSecretStorageDefaultKeyState() != ServerSecretStorageState::absent)
            co_return true;
        // Taken from the session after the await, not from the reference obtained before it.
        const std::shared_ptr<platform::matrix::MatrixApi> api = session_.client().api();
        try {
            const auto version = co_await api->getBackupVersion();
            if (!json_fields::textOf(version, "version").isEmpty())
                co_return true;
        } catch (const MatrixError& error) {
            // A not-found reply means there is no backup and lets the last check run. Other errors
            // prove nothing, so they count as a yes.
            if (!platform::matrix::isNotFound(error))
                co_return true;
        }
        platform::matrix::Json query = platform::matrix::Json::object();
        // In a Matrix key query an empty device list asks for all devices of that user; the reply
        // carries the cross-signing master key as well.
        query["device_keys"][userId] = platform::matrix::Json::array();
        const auto answer = co_await api->queryKeys(std::move(query));
        const auto masters = answer.find("master_keys");
        // Only an entry under this user id counts. A reply without master_keys, or with entries
        // for other users alone, gives false.
        co_return masters != answer.end() && masters->is_object() && masters->contains(userId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Existing-keys guard could not verify, assuming YES: ") + errorText(error));
        co_return true;
    }
}

// Three outcomes rather than a bool, so that accountMayHaveExistingKeys can tell a server without
// a default key from one that gave no usable answer.
QCoro::Task<ServerSecretStorageState> MatrixCryptoService::serverSecretStorageDefaultKeyState()
{
    try {
        auto& client = this->client();
        const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
        const auto content =
            co_await api->accountData(client.userId().value_or(std::string()), platform::matrix::kDefaultKeyEventType);
        // Account data that exists but has no key text, or an empty one, is treated like a
        // not-found reply.
        co_return json_fields::textOf(content, "key").isEmpty() ? ServerSecretStorageState::absent
                                                                 : ServerSecretStorageState::present;
    } catch (const MatrixError& error) {
        if (platform::matrix::isNotFound(error))
            co_return ServerSecretStorageState::absent;
        debugConsole(QStringLiteral("⚠️ SSSS pre-check failed: ") + errorText(error));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ SSSS pre-check failed: ") + errorText(error));
    }
    // Reached only from the handlers above, when the lookup failed for a reason other than
    // not-found.
    co_return ServerSecretStorageState::unknown;
}

} // namespace tessaly::core
