/*
 * Turns a password into a self-describing PBKDF2 record and checks a password against such a
 * record. Both directions go through derive(), so equal password, salt and iteration count give
 * equal bytes.
 */
#include "devserver/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QList>

namespace tessaly::devserver {
namespace {

constexpr int kIterations = 20000;
constexpr int kHashBytes = 32;

QByteArray derive(const std::string& password, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                      iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

} // namespace

std::string hashPassword(const std::string& password, const std::string& salt)
{
    // Salt and hash are written in hex, which cannot contain the $ separator: the salt "ab"
    // becomes 6162.
    const QByteArray saltBytes = QByteArray::fromStdString(salt);
    return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + saltBytes.toHex().toStdString() + "$"
           + derive(password, saltBytes, kIterations).toHex().toStdString();
}

bool verifyPassword(const std::string& password, const std::string& stored)
{
    const QList<QByteArray> parts = QByteArray::fromStdString(stored).split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    // The count comes from the record, not from kIterations, so records made with another count
    // still verify after the constant changes.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray expected = QByteArray::fromHex(parts[3]);
    const QByteArray actual = derive(password, QByteArray::fromHex(parts[2]), iterations);
    // The sizes must agree first, because CRYPTO_memcmp reads actual.size() bytes from both sides;
    // its running time does not depend on where they differ.
    return expected.size() == actual.size() && CRYPTO_memcmp(expected.constData(), actual.constData(), actual.size()) == 0;
}

} // namespace tessaly::devserver
