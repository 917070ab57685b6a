/*
 * Keeps secrets encrypted in the user's Matrix account data and makes, describes and checks the
 * keys that open them. Reads look first at writes made here that sync has not yet brought back,
 * then at the local database, then at the server. Those pending writes belong to one user id and
 * are ignored for another. A key becomes usable by default in two steps, its description first and
 * the default-key event second; unlocking follows the same two events back and tests the key
 * against the description before returning it.
 */
#include "platform/matrix/client_secret_storage.h"

#include "platform/crypto/secure_random.h"
#include "platform/matrix/crypto/recovery_key.h"
#include "platform/matrix/crypto/secret_storage.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/secret_storage_worker.h"

#include <QPointer>
#include <utility>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;
using KeyError = SecretStorageKeyError;

constexpr std::size_t kKeyIdLength = 32;
constexpr std::size_t kSaltLength = 32;

// Letters and digits only: ids and salts end up in event types and URLs.
std::string randomAlphanumeric(std::size_t length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray bytes = platform::crypto::randomBytes(static_cast<qsizetype>(length));
    std::string out;
    // The cast keeps a byte from becoming a negative index, and the minus one leaves out the
    // terminating zero, so 62 characters remain. Byte 255 gives 255 % 62 = 7, which is 'H'.
    for (const char byte : bytes)
        out.push_back(kAlphabet[static_cast<unsigned char>(byte) % (sizeof(kAlphabet) - 1)]);
    return out;
}

std::string randomKeyBytes()
{
    QByteArray bytes = platform::crypto::randomBytes(static_cast<qsizetype>(crypto::kRecoveryKeyLength));
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The key now lives in the returned string, so the buffer it came from is overwritten.
    bytes.fill('\0');
    return out;
}

// Absent content, a non-object, a missing or non-string "key" and an empty id all mean the same:
// no default key is set.
std::optional<std::string> keyIdIn(const std::optional<Json>& content)
{
    if (!content || !content->is_object())
        return std::nullopt;
    const auto key = content->find("key");
    if (key == content->end() || !key->is_string() || key->get_ref<const std::string&>().empty())
        return std::nullopt;
    return key->get<std::string>();
}

} // namespace

// Returns only when the key is confirmed. A description that cannot confirm any key is refused
// too, under its own kind, so the user is not told that the key was wrong.
void requireDescribedKey(const SecretStorageKey& key, const Json& description, const std::string& wrongKeyMessage)
{
    switch (crypto::checkKeyAgainstDescription(key.bytes(), description)) {
    case crypto::KeyCheck::matches:
        return;
    case crypto::KeyCheck::unverifiable:
        throw KeyError(KeyError::Kind::unverifiableKey,
                       "The account's secret-storage key has no iv and mac, so no key can be confirmed for it.");
    case crypto::KeyCheck::mismatch:
        break;
    }
    throw KeyError(KeyError::Kind::wrongKey, wrongKeyMessage);
}

// Reading and writing both build the type here, so they meet at the same event: id "abc" gives
// "m.secret_storage.key.abc".
std::string keyDescriptionEventType(const std::string& keyId)
{
    return "m.secret_storage.key." + keyId;
}

// Turns the server's not-found into an empty result, so callers can treat data that was never set
// as a normal case. Every other error still reaches them.
QCoro::Task<std::optional<Json>> unlessNotFound(QCoro::Task<Json> request)
{
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await std::move(request);
    } catch (const MatrixError& error) {
        if (!isNotFound(error))
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return answer;
}

ClientSecretStorage::ClientSecretStorage(MatrixClient& client) : client_(client)
{
    connect(&client, &MatrixClient::synced, this, &ClientSecretStorage::forgetSyncedWrites);
}

void ClientSecretStorage::forget()
{
    writes_.clear();
    writesUserId_.clear();
}

// Once sync brings a type, the copy kept from our own write has done its job, and cached() reads
// that type from the database again.
void ClientSecretStorage::forgetSyncedWrites(const SyncChanges& changes)
{
    for (const auto& [type, content] : changes.accountData)
        writes_.erase(type);
}

std::optional<Json> ClientSecretStorage::cached(const std::string& type) const
{
    // Logged out counts as the empty id. After forget() that equals the stored id, but the map is
    // empty then, so the lookup falls through to the database.
    const std::string userId = client_.userId().value_or("");
    if (userId == writesUserId_)
        if (const auto written = writes_.find(type); written != writes_.end())
            return written->second;
    return client_.database().accountData(type);
}

// Judged from local knowledge alone, without asking the server, so it can be called outside a
// coroutine.
bool ClientSecretStorage::hasSecretStorage() const
{
    return keyIdIn(cached(kDefaultKeyEventType)).has_value();
}

QCoro::Task<std::optional<Json>> ClientSecretStorage::accountData(std::string type)
{
    // A local answer needs no login check and no request; only the way to the server requires a
    // user id.
    if (std::optional<Json> known = cached(type))
        co_return known;
    const std::optional<std::string> userId = client_.userId();
    if (!userId)
        throw MatrixError::invalidArgument("the client is not logged in");
    std::shared_ptr<MatrixApi> api = client_.api();
    co_return co_await unlessNotFound(api->accountData(*userId, type));
}

QCoro::Task<void> ClientSecretStorage::writeAccountData(std::string type, Json content)
{
    const std::optional<std::string> userId = client_.userId();
    if (!userId)
        throw MatrixError::invalidArgument("the client is not logged in");
    QPointer<ClientSecretStorage> self(this);
    std::shared_ptr<MatrixApi> api = client_.api();
    // The content is passed on here and moved only below, so a failed write throws before anything
    // is remembered.
    co_await api->setAccountData(*userId, type, content);
    if (!self)
        co_return;
    // The id is the one read before the request, so a write stays tied to the account it went to.
    // Entries of a previous account are dropped rather than mixed in.
    if (writesUserId_ != *userId) {
        writes_.clear();
        writesUserId_ = *userId;
    }
    // Lets a read straight after the write see the new content before sync returns it.
    writes_[type] = std::move(content);
}

QCoro::Task<std::optional<std::string>> ClientSecretStorage::defaultKeyId()
{
    const std::optional<Json> content = co_await accountData(kDefaultKeyEventType);
    co_return keyIdIn(content);
}

QCoro::Task<std::optional<Json>> ClientSecretStorage::keyDescription(std::string keyId)
{
    std::optional<Json> content = co_await accountData(keyDescriptionEventType(keyId));
    // An empty object is treated like no description, since account data can be blanked by
    // overwriting it with {}.
    if (content && (!content->is_object() || content->empty()))
        content.reset();
    co_return content;
}

QCoro::Task<ClientSecretStorage::DefaultKey> ClientSecretStorage::defaultKey()
{
    const std::optional<std::string> id = co_await defaultKeyId();
    if (!id)
        throw KeyError(KeyError::Kind::noSecretStorage, "The account has no secret storage.");
    // A default id that leads to no description is as unusable as no id, so both cases throw the
    // same kind with different texts.
    std::optional<Json> description = co_await keyDescription(*id);
    if (!description)
        throw KeyError(KeyError::Kind::noSecretStorage, "The account's secret-storage key has no description.");
    DefaultKey key;
    key.id = *id;
    key.description = std::move(*description);
    co_return key;
}

// The new key is described on the account but not made the default; createKey does that as well.
QCoro::Task<NewSecretStorageKey> ClientSecretStorage::addKey(std::optional<std::string> passphrase)
{
    MadeSecretStorageKey made = co_await makeKey(std::move(passphrase));
    co_await writeKeyDescription(made.key.keyId(), made.description);
    NewSecretStorageKey created{made.key, made.key.recoveryKey()};
    co_return created;
}

QCoro::Task<void> ClientSecretStorage::writeKeyDescription(std::string keyId, Json description)
{
    const std::string type = keyDescriptionEventType(keyId);
    co_await writeAccountData(type, std::move(description));
}

// Sends nothing: the key and its description are only made, and the caller decides when to publish
// them.
QCoro::Task<MadeSecretStorageKey> ClientSecretStorage::makeKey(std::optional<std::string> passphrase)
{
    QPointer<ClientSecretStorage> self(this);
    const std::string keyId = randomAlphanumeric(kKeyIdLength);
    std::optional<crypto::Pbkdf2Parameters> parameters;
    std::optional<SecretStorageKey> key;
    if (passphrase) {
        // Salt and iteration count go into the description as well, because unlockWithPassphrase
        // must derive with the same values to get the same key.
        parameters = crypto::Pbkdf2Parameters{randomAlphanumeric(kSaltLength), kPassphraseIterations};
        // Hands the passphrase text over to the derivation and leaves the parameter empty, so this
        // coroutine does not hold it while waiting.
        std::string text = std::exchange(*passphrase, {});
        key = co_await deriveKeyOffThread(keyId, std::move(text), *parameters);
        if (!self)
            throw std::runtime_error("secret storage closed while the key was made");
    } else {
        key.emplace(keyId, randomKeyBytes());
    }
    // For a random key `parameters` is still empty, so no passphrase settings are handed to the
    // description.
    MadeSecretStorageKey made{*key, crypto::makeKeyDescription(key->bytes(), parameters)};
    co_return made;
}

QCoro::Task<void> ClientSecretStorage::setDefaultKey(SecretStorageKey key)
{
    Json content = Json::object();
    content["key"] = key.keyId();
    const std::string type = kDefaultKeyEventType;
    co_await writeAccountData(type, std::move(content));
}

QCoro::Task<NewSecretStorageKey> ClientSecretStorage::createKey(std::optional<std::string> passphrase)
{
    QPointer<ClientSecretStorage> self(this);
    // The description is written before the default is switched. If this step fails or the object
    // goes away, the old default stays in force and never names a key without a description.
    NewSecretStorageKey created = co_await addKey(std::move(passphrase));
    if (!self)
        throw std::runtime_error("secret storage closed while the key was made");
    co_await setDefaultKey(created.key);
    co_return created;
}

QCoro::Task<SecretStorageKey> ClientSecretStorage::unlockWithRecoveryKey(std::string recoveryKey)
{
    // Decoding comes before any request, so a mistyped key is reported without the network. The
    // inner block ends before the first wait, which keeps the typed text and decoded bytes from
    // outliving it.
    std::optional<SecretStorageKey> typed;
    {
        const WipeOnExit wipeText(recoveryKey);
        std::string bytes;
        const WipeOnExit wipeBytes(bytes);
        try {
            bytes = crypto::decodeRecoveryKey(recoveryKey);
        } catch (const crypto::RecoveryKeyError& error) {
            throw KeyError(KeyError::Kind::malformedRecoveryKey, error.what());
        }
        // Under a placeholder id until the default key's id is known.
        typed.emplace("typed", bytes);
    }
    const DefaultKey current = co_await defaultKey();
    // Rebuilt under the real id, because storeSecret and readSecret use the key's id to find its
    // entry in a secret.
    SecretStorageKey key(current.id, std::string(typed->bytes()));
    requireDescribedKey(key, current.description, "The recovery key does not open this account's secret storage.");
    co_return key;
}

QCoro::Task<SecretStorageKey> ClientSecretStorage::unlockWithPassphrase(std::string passphrase)
{
    const WipeOnExit wipePassphrase(passphrase);
    const DefaultKey current = co_await defaultKey();
    const auto settings = current.description.find("passphrase");
    if (settings == current.description.end()) {
        throw KeyError(KeyError::Kind::noPassphrase,
                       "The account's secret-storage key was not made from a passphrase; use the recovery key.");
    }
    crypto::Pbkdf2Parameters parameters;
    std::optional<std::string> unusable;
    try {
        parameters = crypto::pbkdf2ParametersFrom(*settings);
        // The length comes from the account's settings, so it is compared with what a key needs:
        // 32 bytes times 8 is 256 bits. Any other length is refused before the costly derivation.
        if (parameters.bits != static_cast<int>(crypto::kRecoveryKeyLength * 8))
            unusable = "a secret-storage key is 256 bits long";
    } catch (const crypto::PassphraseParametersError& error) {
        unusable = error.what();
    }
    // Unusable settings share the noPassphrase kind with absent ones: in both cases a passphrase
    // cannot open the storage.
    if (unusable) {
        throw KeyError(KeyError::Kind::noPassphrase,
                       "The secret-storage key's passphrase settings cannot be used: " + *unusable);
    }
    std::string text = std::exchange(passphrase, {});
    // Derives with the parameters read from the account and not with this client's own iteration
    // count, which may differ from the one the key was made with.
    const SecretStorageKey key = co_await deriveKeyOffThread(current.id, std::move(text), parameters);
    // Derivation yields a key for any passphrase, so a typing error shows only in this comparison.
    requireDescribedKey(key, current.description, "The passphrase does not open this account's secret storage.");
    co_return key;
}

QCoro::Task<void> ClientSecretStorage::storeSecret(std::string name, std::string secret, SecretStorageKey key)
{
    const WipeOnExit wipeSecret(secret);
    QPointer<ClientSecretStorage> self(this);
    // The existing content is read first because the write replaces the whole event. With an entry
    // under key "A", storing with key "B" keeps both; storing with "A" again replaces only that
    // entry.
    std::optional<Json> current = co_await accountData(name);
    if (!self)
        throw std::runtime_error("secret storage closed while a secret was stored");
    Json content = current && current->is_object() ? *current : Json::object();
    // A missing or malformed "encrypted" field is replaced by an empty object, so the entry can be
    // set below.
    if (!content.contains("encrypted") || !content["encrypted"].is_object())
        content["encrypted"] = Json::object();
    // The secret's name goes into the encryption, and readSecret passes it again, so content
    // copied under another name is not expected to decrypt.
    content["encrypted"][key.keyId()] = crypto::encryptSecret(key.bytes(), name, secret);
    co_await writeAccountData(name, std::move(content));
}

QCoro::Task<std::string> ClientSecretStorage::readSecret(std::string name, SecretStorageKey key)
{
    const std::optional<Json> content = co_await accountData(name);
    // Points into `content`, which stays unchanged in this coroutine until the secret is
    // decrypted.
    const Json* entry = nullptr;
    if (content && content->is_object()) {
        const auto encrypted = content->find("encrypted");
        if (encrypted != content->end() && encrypted->is_object())
            if (const auto found = encrypted->find(key.keyId()); found != encrypted->end())
                entry = &*found;
    }
    // Also thrown when the secret exists but only under other keys, so "missing" means missing for
    // this key.
    if (!entry)
        throw SecretReadError(SecretReadError::Kind::missing, "The secret " + name + " is not in secret storage.");
    std::string secret;
    try {
        secret = crypto::decryptSecret(key.bytes(), name, *entry);
    } catch (const crypto::SecretStorageError& error) {
        // A failed MAC points to the key or altered data and is told apart from an entry whose
        // form is broken, so the caller can react differently.
        const bool badMac = error.kind() == crypto::SecretStorageError::Kind::badMac;
        throw SecretReadError(badMac ? SecretReadError::Kind::badMac : SecretReadError::Kind::malformed,
                              "The secret " + name + (badMac ? " does not decrypt with this key." : " is damaged."));
    }
    co_return secret;
}

// Counts an entry under any key, so readSecret can still report the secret as missing for one
// particular key. An empty "encrypted" object counts as no secret.
QCoro::Task<bool> ClientSecretStorage::hasSecret(std::string name)
{
    const std::optional<Json> content = co_await accountData(name);
    if (!content || !content->is_object())
        co_return false;
    const auto encrypted = content->find("encrypted");
    co_return encrypted != content->end() && encrypted->is_object() && !encrypted->empty();
}

} // namespace tessaly::platform::matrix
