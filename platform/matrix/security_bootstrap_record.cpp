/*
 * Turns the ids and private keys of a bootstrap into one JSON object and back. Each setter of
 * BootstrapRecord replaces its own fields, so the record can grow step by step and be read out in
 * between. UnfinishedBootstrap::from checks such an object and rebuilds the typed keys, using the
 * same field names and seed table as the setters.
 */
#include "platform/matrix/security_bootstrap_record.h"

#include "platform/matrix/crypto/unpadded_base64.h"

#include <stdexcept>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;
using crypto::KeyUsage;

// These names are the format of kept records. After a rename, an older record fails in from() if
// the field is required, but an optional field would just count as absent, and its key would be
// lost without an error.
constexpr const char* kUserId = "user_id";
constexpr const char* kDeviceId = "device_id";
constexpr const char* kKeyId = "key_id";
constexpr const char* kKey = "key";
constexpr const char* kKeyDescription = "new_key_description";
constexpr const char* kCrossSigning = "cross_signing";
constexpr const char* kBackupKey = "backup_key";

struct SeedField {
    const char* name;
    KeyUsage usage;
};
// The rows follow the argument order of the CrossSigningKeys constructor, since crossSigningIn
// passes the imported seeds on by position.
constexpr SeedField kSeedFields[]{{"master", KeyUsage::master},
                                  {"self_signing", KeyUsage::selfSigning},
                                  {"user_signing", KeyUsage::userSigning}};

// An empty string counts as missing, so no caller gets an empty id or key text.
std::string textIn(const Json& record, const char* field)
{
    const auto found = record.find(field);
    if (found == record.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        throw std::invalid_argument(std::string("bootstrap record without ") + field);
    return found->get<std::string>();
}

std::string bytesIn(const Json& record, const char* field)
{
    std::optional<std::string> bytes = crypto::decodeBase64(textIn(record, field));
    if (!bytes)
        throw std::invalid_argument(std::string("bootstrap record with a damaged ") + field);
    return std::move(*bytes);
}

// All or nothing: without the member there are no keys, but a member that holds only master and
// self_signing throws for user_signing instead of giving a partial set.
std::optional<crypto::CrossSigningKeys> crossSigningIn(const Json& record, const std::string& userId)
{
    const auto found = record.find(kCrossSigning);
    if (found == record.end())
        return std::nullopt;
    if (!found->is_object())
        throw std::invalid_argument("bootstrap record with damaged cross-signing keys");
    std::vector<crypto::PkSigning> keys;
    for (const SeedField& field : kSeedFields)
        keys.push_back(crypto::importSeed(textIn(*found, field.name)));
    return crypto::CrossSigningKeys(userId, std::move(keys[0]), std::move(keys[1]), std::move(keys[2]));
}

} // namespace

BootstrapRecord::BootstrapRecord(const std::string& userId, const std::string& deviceId)
    : json_{{kUserId, userId}, {kDeviceId, deviceId}}
{
}

void BootstrapRecord::setKey(const SecretStorageKey& key, const std::optional<Json>& newKeyDescription)
{
    json_[kKeyId] = key.keyId();
    json_[kKey] = crypto::encodeUnpaddedBase64(key.bytes());
    // The erase matters on a second call: a description left from an earlier new key would mark
    // the present key as new.
    if (newKeyDescription)
        json_[kKeyDescription] = *newKeyDescription;
    else
        json_.erase(kKeyDescription);
}

void BootstrapRecord::setCrossSigning(const crypto::CrossSigningKeys& keys)
{
    Json seeds = Json::object();
    for (const SeedField& field : kSeedFields)
        seeds[field.name] = crypto::exportSeed(keys.key(field.usage));
    json_[kCrossSigning] = std::move(seeds);
}

void BootstrapRecord::setBackupKey(const std::string& privateKey)
{
    json_[kBackupKey] = crypto::encodeUnpaddedBase64(privateKey);
}

bool BootstrapRecord::hasKey() const
{
    return json_.contains(kKey);
}

UnfinishedBootstrap UnfinishedBootstrap::from(const Json& record)
{
    if (!record.is_object())
        throw std::invalid_argument("bootstrap record that is no object");
    std::string userId = textIn(record, kUserId);
    // userId is copied into the first field, not moved, because crossSigningIn still reads it
    // further along in this list.
    UnfinishedBootstrap out{userId, textIn(record, kDeviceId), SecretStorageKey(textIn(record, kKeyId), bytesIn(record, kKey)),
                            std::nullopt, crossSigningIn(record, userId), std::nullopt};
    if (const auto description = record.find(kKeyDescription); description != record.end()) {
        if (!description->is_object())
            throw std::invalid_argument("bootstrap record with a damaged key description");
        out.newKeyDescription = *description;
    }
    if (record.contains(kBackupKey))
        out.backupKey = bytesIn(record, kBackupKey);
    return out;
}

} // namespace tessaly::platform::matrix
