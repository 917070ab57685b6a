#include "platform/matrix/crypto/olm_account.h"

#include "platform/matrix/crypto/olm_session_holder.h"
#include "platform/matrix/crypto/olm_support.h"

#include <nlohmann/json.hpp>

namespace tessaly::platform::matrix::crypto {
using namespace detail;

namespace {

// libolm lists keys as {"curve25519": {"<key id>": "<key>", ...}}.
std::vector<PublicKey> curveKeys(const std::string& json)
{
    const auto parsed = nlohmann::ordered_json::parse(json);
    std::vector<PublicKey> keys;
    for (const auto& [keyId, key] : parsed.at("curve25519").items())
        keys.push_back({keyId, key.get<std::string>()});
    return keys;
}

} // namespace

OlmAccountHolder::OlmAccountHolder()
    : handle_(allocate(olm_account_size(), olm_account, [](::OlmAccount* account) { olm_clear_account(account); }))
{
}

OlmAccountHolder OlmAccountHolder::create()
{
    OlmAccountHolder account;
    ::OlmAccount* raw = account.raw();
    WipedBuffer random = randomBuffer(olm_create_account_random_length(raw));
    checked(raw, olm_create_account(raw, random.data(), random.size()));
    return account;
}

OlmAccountHolder OlmAccountHolder::unpickle(const std::string& pickle, const PickleKey& key)
{
    OlmAccountHolder account;
    unpickleInto(account.raw(), olm_unpickle_account, pickle, key);
    return account;
}

std::string OlmAccountHolder::pickle(const PickleKey& key) const
{
    return pickleWith(raw(), olm_pickle_account_length(raw()), olm_pickle_account, key);
}

IdentityKeys OlmAccountHolder::identityKeys() const
{
    if (identityKeys_)
        return *identityKeys_;
    const std::string json = readOut(raw(), olm_account_identity_keys_length(raw()),
                                     [&](std::uint8_t* out, std::size_t size) {
                                         return olm_account_identity_keys(raw(), out, size);
                                     });
    const auto keys = nlohmann::ordered_json::parse(json);
    identityKeys_ = IdentityKeys{keys.at("curve25519").get<std::string>(), keys.at("ed25519").get<std::string>()};
    return *identityKeys_;
}

std::string OlmAccountHolder::sign(std::string_view message) const
{
    return readOut(raw(), olm_account_signature_length(raw()), [&](std::uint8_t* out, std::size_t size) {
        return olm_account_sign(raw(), message.data(), message.size(), out, size);
    });
}

std::size_t OlmAccountHolder::maxNumberOfOneTimeKeys() const
{
    return olm_account_max_number_of_one_time_keys(raw());
}

void OlmAccountHolder::generateOneTimeKeys(std::size_t count)
{
    WipedBuffer random = randomBuffer(olm_account_generate_one_time_keys_random_length(raw(), count));
    checked(raw(), olm_account_generate_one_time_keys(raw(), count, random.data(), random.size()));
}

std::vector<PublicKey> OlmAccountHolder::oneTimeKeys() const
{
    return curveKeys(readOut(raw(), olm_account_one_time_keys_length(raw()), [&](std::uint8_t* out, std::size_t size) {
        return olm_account_one_time_keys(raw(), out, size);
    }));
}

void OlmAccountHolder::generateFallbackKey()
{
    WipedBuffer random = randomBuffer(olm_account_generate_fallback_key_random_length(raw()));
    checked(raw(), olm_account_generate_fallback_key(raw(), random.data(), random.size()));
}

std::optional<PublicKey> OlmAccountHolder::unpublishedFallbackKey() const
{
    const auto keys = curveKeys(readOut(raw(), olm_account_unpublished_fallback_key_length(raw()),
                                        [&](std::uint8_t* out, std::size_t size) {
                                            return olm_account_unpublished_fallback_key(raw(), out, size);
                                        }));
    if (keys.empty())
        return std::nullopt;
    return keys.front();
}

void OlmAccountHolder::markKeysAsPublished()
{
    checked(raw(), olm_account_mark_keys_as_published(raw()));
}

void OlmAccountHolder::removeOneTimeKeys(OlmSessionHolder& session)
{
    checked(raw(), olm_remove_one_time_keys(raw(), session.raw()));
}

} // namespace tessaly::platform::matrix::crypto
