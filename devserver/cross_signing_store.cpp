#include "devserver/cross_signing_store.h"

namespace tessaly::devserver {

const Json* CrossSigningStore::find(const std::string& userId, const std::string& usage) const
{
    const auto user = users_.find(userId);
    if (user == users_.end())
        return nullptr;
    const auto key = user->second.find(usage);
    return key == user->second.end() ? nullptr : &key->second;
}

Json* CrossSigningStore::find(const std::string& userId, const std::string& usage)
{
    return const_cast<Json*>(std::as_const(*this).find(userId, usage));
}

Json* CrossSigningStore::findByPublicKey(const std::string& userId, const std::string& publicKey)
{
    const auto user = users_.find(userId);
    if (user == users_.end())
        return nullptr;
    for (auto& [usage, key] : user->second) {
        if (crossSigningPublicKey(key) == publicKey)
            return &key;
    }
    return nullptr;
}

std::string crossSigningPublicKey(const Json& key)
{
    const std::string prefix = "ed25519:";
    const auto keys = key.find("keys");
    if (keys == key.end() || !keys->is_object() || keys->size() != 1)
        return {};
    const std::string id = keys->begin().key();
    return id.starts_with(prefix) ? id.substr(prefix.size()) : std::string();
}

} // namespace tessaly::devserver
