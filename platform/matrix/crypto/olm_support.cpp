#include "platform/matrix/crypto/olm_support.h"

#include "platform/crypto/secure_random.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace tessaly::platform::matrix::crypto::detail {

WipedBuffer::WipedBuffer(std::size_t size) : bytes_(size) {}

WipedBuffer::WipedBuffer(std::string_view copyOf) : bytes_(copyOf.begin(), copyOf.end()) {}

WipedBuffer::~WipedBuffer()
{
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

std::string WipedBuffer::str(std::size_t length) const
{
    return std::string(reinterpret_cast<const char*>(bytes_.data()), std::min(length, bytes_.size()));
}

WipedBuffer randomBuffer(std::size_t size)
{
    QByteArray random = platform::crypto::randomBytes(static_cast<qsizetype>(size));
    WipedBuffer buffer{std::string_view(random.constData(), static_cast<std::size_t>(random.size()))};
    OPENSSL_cleanse(random.data(), static_cast<std::size_t>(random.size()));
    return buffer;
}

const char* lastErrorName(const ::OlmAccount* object)
{
    return olm_account_last_error(object);
}

const char* lastErrorName(const ::OlmSession* object)
{
    return olm_session_last_error(object);
}

const char* lastErrorName(const ::OlmUtility* object)
{
    return olm_utility_last_error(object);
}

const char* lastErrorName(const ::OlmOutboundGroupSession* object)
{
    return olm_outbound_group_session_last_error(object);
}

const char* lastErrorName(const ::OlmInboundGroupSession* object)
{
    return olm_inbound_group_session_last_error(object);
}

} // namespace tessaly::platform::matrix::crypto::detail
