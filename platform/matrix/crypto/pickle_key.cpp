#include "platform/matrix/crypto/pickle_key.h"

#include <openssl/crypto.h>

namespace tessaly::platform::matrix::crypto {
namespace {

void wipe(std::string& bytes)
{
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

} // namespace

PickleKey::~PickleKey()
{
    wipe(bytes_);
}

PickleKey& PickleKey::operator=(const PickleKey& other)
{
    if (this != &other) {
        wipe(bytes_);
        bytes_ = other.bytes_;
    }
    return *this;
}

} // namespace tessaly::platform::matrix::crypto
