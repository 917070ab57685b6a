/*
 * Fills a new array from OpenSSL's random generator and raises instead of returning bytes it could
 * not fill.
 */
#include "platform/crypto/secure_random.h"

#include "platform/crypto/crypto_error.h"

#include <openssl/rand.h>

namespace tessaly::platform::crypto {

QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // A count of zero skips OpenSSL and gives an empty array.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(count)) != 1)
        throw CryptoError("secure random source unavailable");
    return bytes;
}

} // namespace tessaly::platform::crypto
