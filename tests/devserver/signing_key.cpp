/*
 * Makes repeatable ed25519 keys for tests and signs JSON with them. A name becomes a fixed-length
 * seed, from which the key pair is rebuilt on each signing; a helper builds a client's device keys
 * on top of this.
 */
#include "tests/devserver/signing_key.h"

#include "platform/matrix/crypto/pk_signing.h"
#include "platform/matrix/crypto/signed_json.h"

namespace tessaly::devserver::testing {

using platform::matrix::crypto::PkSigning;

SigningKey::SigningKey(const std::string& name) : seed_(name)
{
    // Resizing pads a short name with dots and cuts a long one, so names that differ only past the
    // seed length share a key.
    seed_.resize(PkSigning::seedLength(), '.');
    publicKey_ = PkSigning::fromSeed(seed_).publicKey();
}

Json SigningKey::sign(Json object, const std::string& userId, const std::string& keyId) const
{
    const PkSigning pair = PkSigning::fromSeed(seed_);
    platform::matrix::crypto::signJson(
        object, [&pair](std::string_view message) { return pair.sign(message); }, userId,
        keyId.empty() ? publicKey_ : keyId);
    return object;
}

Json signedDeviceKeys(const Client& client, const std::string& curve)
{
    const SigningKey device(client.deviceId);
    const Json keys = {{"user_id", client.userId},
                       {"device_id", client.deviceId},
                       {"algorithms", {"m.olm.v1.curve25519-aes-sha2", "m.megolm.v1.aes-sha2"}},
                       {"keys", {{"curve25519:" + client.deviceId, curve}, {"ed25519:" + client.deviceId, device.publicKey()}}}};
    // The device id is passed as key id, so the signature's name matches the "ed25519:" entry
    // under "keys".
    return device.sign(keys, client.userId, client.deviceId);
}

} // namespace tessaly::devserver::testing
