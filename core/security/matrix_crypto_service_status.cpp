/*
 * Answers questions about the current session's encryption: whether it exists, whether
 * cross-signing is set up, whether this device is trusted, and whether key backup works. The
 * answers come from the client's local state, except the backup state, which also needs the
 * server. Nothing is remembered here, so each call reads anew.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::core {

bool MatrixCryptoService::isEncryptionEnabled() const
{
    // The library's encryption exists only with this device's Olm account.
    const auto* client = session_.clientOrNull();
    return client && client->encryption();
}

// True once the machine knows a master key for the own user. It does not tell whether this device
// is signed; isDeviceVerified does.
bool MatrixCryptoService::isCrossSigningEnabled() const
{
    const auto& client = this->client();
    auto* encryption = client.encryption();
    return encryption && client.userId() && encryption->machine().masterKey(*client.userId());
}

// Where a master key exists, local trust alone is not enough: a device trusted here but not
// cross-signed gives false. Without a master key isDeviceTrusted decides alone.
bool MatrixCryptoService::isDeviceVerified() const
{
    const auto* client = session_.clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption || !client->userId() || !client->deviceId())
        return false;
    const std::string& user = *client->userId();
    const std::string& device = *client->deviceId();
    auto& machine = encryption->machine();
    // With cross-signing on the account, a device it does not sign is unverified.
    if (machine.masterKey(user) && !machine.isDeviceCrossSigned(user, device))
        return false;
    return machine.isDeviceTrusted(user, device);
}

std::optional<QString> MatrixCryptoService::currentDeviceId() const
{
    const auto* client = session_.clientOrNull();
    if (!client)
        return std::nullopt;
    return client->deviceId() ? std::optional(QString::fromStdString(*client->deviceId())) : std::nullopt;
}

QCoro::Task<KeyBackupState> MatrixCryptoService::getKeyBackupState()
{
    auto& client = this->client();
    auto* encryption = client.encryption();
    if (!encryption)
        co_return KeyBackupState::disabled;
    // Enabled only while the server's current backup is the one this device uploads to.
    const std::optional<std::string> used = encryption->machine().backupVersion();
    // No version in use here settles the answer without a request.
    if (!used)
        co_return KeyBackupState::disabled;
    try {
        // The shared pointer keeps the api alive during the request.
        const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
        const auto answer = co_await api->getBackupVersion();
        const auto version = answer.find("version");
        // A missing or non-text version counts as different. If this device uses "3" and the
        // server reports "4", the state is disabled.
        const bool same = version != answer.end() && version->is_string() && version->get<std::string>() == *used;
        co_return same ? KeyBackupState::enabled : KeyBackupState::disabled;
    } catch (const platform::matrix::MatrixError& error) {
        // A not-found answer is a definite "no backup"; other errors leave the state unknown and
        // end in `error` below.
        if (platform::matrix::isNotFound(error))
            co_return KeyBackupState::disabled;
    } catch (const std::exception&) {
    }
    co_return KeyBackupState::error;
}

QMap<QString, bool> MatrixCryptoService::getCrossSigningStatus() const
{
    auto& client = this->client();
    auto* encryption = client.encryption();
    QMap<QString, bool> status;
    status.insert(QStringLiteral("enabled"), isCrossSigningEnabled());
    status.insert(QStringLiteral("hasSecretStorage"), client.secretStorage().hasSecretStorage());
    // Tells whether this device holds the own cross-signing keys, which `enabled` does not imply.
    status.insert(QStringLiteral("isCached"), encryption && encryption->machine().ownCrossSigningKeys().has_value());
    return status;
}

} // namespace tessaly::core
