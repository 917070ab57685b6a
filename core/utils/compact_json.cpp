#include "core/utils/compact_json.h"

#include "platform/crypto/sha256.h"

namespace tessaly::core {

std::string compactJson(const StoreJson& value)
{
    return value.dump();
}

QString compactJsonDigest(const StoreJson& value)
{
    const std::string text = compactJson(value);
    return platform::crypto::sha256Hex(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace tessaly::core
