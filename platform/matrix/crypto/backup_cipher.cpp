#include "platform/matrix/crypto/backup_cipher.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/pk_holders.h"
#include "platform/matrix/crypto/signed_json.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPublicKey = "public_key";

} // namespace

Json encryptBackupSessionData(const std::string& backupPublicKey, const Json& roomKey)
{
    const WipedString plaintext(roomKey.dump());
    const PkMessage message = PkEncryptionHolder(backupPublicKey).encrypt(plaintext.str());
    return {{"ciphertext", message.ciphertext}, {"mac", message.mac}, {"ephemeral", message.ephemeral}};
}

Json decryptBackupSessionData(const PkDecryptionHolder& backupKey, const Json& sessionData)
{
    const WipedString plaintext(backupKey.decrypt(
        {textOf(sessionData, "ciphertext"), textOf(sessionData, "mac"), textOf(sessionData, "ephemeral")}));
    Json roomKey = parseBoundedJson(plaintext.str());
    if (!roomKey.is_object())
        throw OlmError(OlmError::Kind::badMessage, OlmError::Recovery::requestKeys, {},
                       "backed-up session data holds no JSON object");
    return roomKey;
}

Json makeBackupAuthData(const std::string& backupPublicKey, const OlmAccountHolder& account,
                        const std::string& userId, const std::string& deviceId)
{
    Json authData = {{kPublicKey, backupPublicKey}};
    signJson(authData, account, userId, deviceId);
    return authData;
}

bool backupAuthDataHasValidSignature(const Json& authData, const std::string& userId, const std::string& deviceId,
                                     const std::string& deviceEd25519Key)
{
    return !textOf(authData, kPublicKey).empty() && hasValidSignature(authData, userId, deviceId, deviceEd25519Key);
}

bool backupKeyMatchesAuthData(const PkDecryptionHolder& backupKey, const Json& authData)
{
    return textOf(authData, kPublicKey) == backupKey.publicKey();
}

} // namespace tessaly::platform::matrix::crypto
