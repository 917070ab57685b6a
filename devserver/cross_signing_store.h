#pragma once

#include "devserver/matrix_error.h"

#include <map>
#include <utility>
#include <string>

namespace tessaly::devserver {

// The usages of cross-signing keys, as named in their "usage" field.
inline constexpr const char* kCrossSigningUsages[] = {"master", "self_signing", "user_signing"};

// The cross-signing keys of users, by usage, each as uploaded plus later signatures.
class CrossSigningStore {
public:
    // Null when the user has no key of that usage.
    const Json* find(const std::string& userId, const std::string& usage) const;
    Json* find(const std::string& userId, const std::string& usage);
    // The user's key whose public part is `publicKey`, of any usage.
    Json* findByPublicKey(const std::string& userId, const std::string& publicKey);
    void set(const std::string& userId, const std::string& usage, Json key) { users_[userId][usage] = std::move(key); }

    // For persistence.
    Json toJson() const { return users_; }
    void fromJson(const Json& json) { users_ = json.get<std::map<std::string, std::map<std::string, Json>>>(); }

private:
    // userId -> usage -> key
    std::map<std::string, std::map<std::string, Json>> users_;
};

// The public part of a cross-signing key: its one "ed25519:<key>" id without the prefix.
std::string crossSigningPublicKey(const Json& key);

} // namespace tessaly::devserver
