/*
 * Carries an account's three cross-signing keys between this device, the server's key lists and
 * secret storage. A new set goes out through crossSigningUploadBody and uploadCrossSigningKeys,
 * and its seeds through storeCrossSigningSeeds. A stored set comes back through
 * readCrossSigningSeeds, can be compared with what queryOwnCrossSigning found, and is put to use
 * by adoptOwnCrossSigningKeys. The storage and encryption objects come in by reference and may be
 * deleted during a wait, so the coroutines that use them across waits watch them with a QPointer.
 */
#include "platform/matrix/security_bootstrap_cross_signing.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/uia_request.h"

#include <QPointer>
#include <array>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {
namespace {

using crypto::CrossSigningKeys;
using crypto::KeyUsage;

struct NamedSeed {
    const char* name;
    KeyUsage usage;
};

// The order matters: readCrossSigningSeeds takes its results by position, 0 for master, 1 for
// self-signing and 2 for user-signing, so a moved row would put a seed in the wrong role.
constexpr std::array<NamedSeed, 3> kSeeds{{{crypto::kMasterKeySecretName, KeyUsage::master},
                                           {crypto::kSelfSigningKeySecretName, KeyUsage::selfSigning},
                                           {crypto::kUserSigningKeySecretName, KeyUsage::userSigning}}};

// A missing list, a list that is no object and a user without an entry give an empty string, so an
// account without cross-signing keys is not an error here.
std::string publicKeyIn(const Json& answer, const char* member, const std::string& userId)
{
    const auto keys = answer.find(member);
    if (keys == answer.end() || !keys->is_object() || !keys->contains(userId))
        return {};
    return crypto::crossSigningPublicKeyOf(keys->at(userId));
}

// An empty device list asks for every device of the user, and the answer carries the cross-signing
// keys too, so one query serves both queryOwnCrossSigning and the signature check in
// adoptOwnCrossSigningKeys.
Json ownKeysQuery(const std::string& userId)
{
    Json query = Json::object();
    query["device_keys"][userId] = Json::array();
    return query;
}

// One plain coroutine per batch: the frame owns the seeds and wipes them.
QCoro::Task<void> storeSeeds(ClientSecretStorage& storage, std::vector<std::pair<std::string, std::string>> seeds,
                             SecretStorageKey key)
{
    QPointer<ClientSecretStorage> guard(&storage);
    for (auto& [name, seed] : seeds) {
        // Checked in each round, because the storage can go away during the wait for the previous
        // secret. Seeds stored before that are not taken back.
        if (!guard)
            throw std::runtime_error("secret storage closed while the cross-signing keys were stored");
        const std::string secretName = name;
        co_await guard->storeSecret(secretName, std::exchange(seed, {}), key);
    }
}

} // namespace

bool ServerCrossSigning::matches(const CrossSigningKeys& keys) const
{
    return master == keys.key(KeyUsage::master).publicKey()
           && selfSigning == keys.key(KeyUsage::selfSigning).publicKey() && userSigning == keys.key(KeyUsage::userSigning).publicKey();
}

QCoro::Task<ServerCrossSigning> queryOwnCrossSigning(std::shared_ptr<MatrixApi> api, std::string userId)
{
    const Json answer = co_await api->queryKeys(ownKeysQuery(userId));
    ServerCrossSigning server;
    server.master = publicKeyIn(answer, "master_keys", userId);
    server.selfSigning = publicKeyIn(answer, "self_signing_keys", userId);
    server.userSigning = publicKeyIn(answer, "user_signing_keys", userId);
    co_return server;
}

Json crossSigningUploadBody(const CrossSigningKeys& keys)
{
    Json selfSigning = keys.keyObject(KeyUsage::selfSigning);
    crypto::signJsonWith(keys.key(KeyUsage::master), keys.userId(), selfSigning);
    Json userSigning = keys.keyObject(KeyUsage::userSigning);
    crypto::signJsonWith(keys.key(KeyUsage::master), keys.userId(), userSigning);
    Json body = Json::object();
    body["master_key"] = keys.keyObject(KeyUsage::master);
    body["self_signing_key"] = std::move(selfSigning);
    body["user_signing_key"] = std::move(userSigning);
    return body;
}

QCoro::Task<void> uploadCrossSigningKeys(std::shared_ptr<MatrixApi> api, UiaRequests& uia, Json body)
{
    // The lambda owns copies of the api pointer and the body and leaves the body unchanged, so the
    // same upload can be sent again with a different auth.
    UiaRequests::Call call = [api, body](std::optional<Json> auth) {
        return api->uploadCrossSigningKeys(body, std::move(auth));
    };
    co_await uia.run(std::move(call));
}

// Not a coroutine itself: both key references are read before it returns, and the frame of
// storeSeeds holds its own seeds and key, so only the storage is still watched afterwards.
QCoro::Task<void> storeCrossSigningSeeds(ClientSecretStorage& storage, const CrossSigningKeys& keys,
                                         const SecretStorageKey& key)
{
    std::vector<std::pair<std::string, std::string>> seeds;
    for (const NamedSeed& seed : kSeeds)
        seeds.emplace_back(seed.name, crypto::exportSeed(keys.key(seed.usage)));
    return storeSeeds(storage, std::move(seeds), key);
}

QCoro::Task<CrossSigningKeys> readCrossSigningSeeds(ClientSecretStorage& storage, SecretStorageKey key,
                                                    std::string userId)
{
    QPointer<ClientSecretStorage> guard(&storage);
    std::vector<crypto::PkSigning> signing;
    for (const NamedSeed& seed : kSeeds) {
        if (!guard)
            throw std::runtime_error("secret storage closed while the cross-signing keys were read");
        const std::string name = seed.name;
        std::string text = co_await guard->readSecret(name, key);
        // Set up before the import, so the seed text is wiped in each round, also when importSeed
        // throws.
        const WipeOnExit wipe(text);
        signing.push_back(crypto::importSeed(text));
    }
    CrossSigningKeys keys(std::move(userId), std::move(signing[0]), std::move(signing[1]), std::move(signing[2]));
    co_return keys;
}

QCoro::Task<void> adoptOwnCrossSigningKeys(std::shared_ptr<MatrixApi> api, ClientEncryption& encryption,
                                           CrossSigningKeys keys)
{
    QPointer<ClientEncryption> guard(&encryption);
    const std::string userId = keys.userId();
    const std::string selfSigningKey = keys.key(KeyUsage::selfSigning).publicKey();
    guard->machine().setOwnCrossSigningKeys(keys);
    // The machine judges the keys against the server's copy, so that comes first.
    co_await guard->sendOutgoingRequests();
    if (!guard)
        throw std::runtime_error("encryption stopped while the cross-signing keys were adopted");
    const std::string deviceId = guard->machine().deviceId();
    // False is taken to mean that the server's copy, fetched by the requests above, does not bear
    // out these keys; no signature is sent then.
    if (!guard->machine().signOwnDevice(deviceId))
        throw CrossSigningMismatch("The server does not list our cross-signing keys; this device was not signed.");
    // Sends the new signature. The query after it asks the server afresh, since a request that
    // went out does not show that the signature was kept.
    co_await guard->sendOutgoingRequests();
    const Json answer = co_await api->queryKeys(ownKeysQuery(userId));
    // A missing level falls back to an empty object and a missing device to null, which the
    // is_object test below turns into "not signed".
    const Json device =
        answer.value("device_keys", Json::object()).value(userId, Json::object()).value(deviceId, Json());
    // Signatures are filed by signing user, then by algorithm and key: for the self-signing key
    // "abc" the member looked for is "ed25519:abc".
    const bool signedByUs = device.is_object()
                            && device.value("signatures", Json::object())
                                   .value(userId, Json::object())
                                   .contains("ed25519:" + selfSigningKey);
    if (!signedByUs)
        throw std::runtime_error("The server refused this device's cross-signing signature.");
}

} // namespace tessaly::platform::matrix
