#pragma once

#include "platform/matrix/crypto/pk_signing.h"
#include "platform/matrix/crypto/signed_json.h"

#include <nlohmann/json.hpp>
#include <string>

// Users, keys and checks that several crypto tests share.
namespace tessaly::platform::matrix::crypto {

namespace testing {
inline const std::string kAlice = "@alice:example.org";
inline const std::string kBob = "@bob:example.org";
} // namespace testing

// 32 bytes counting up from 0.
inline std::string sequenceKey()
{
    std::string key;
    for (int i = 0; i < 32; ++i)
        key += static_cast<char>(i);
    return key;
}

// The object carries a valid signature of userId by the signer's own key.
inline bool signedBy(const nlohmann::ordered_json& object, const std::string& userId, const PkSigning& signer)
{
    return hasValidSignature(object, userId, signer.publicKey(), signer.publicKey());
}

} // namespace tessaly::platform::matrix::crypto
