/*
 * Checks that sealed data opens again to the same plaintext, that altered input opens to nullopt
 * rather than damaged plaintext, and that keys of the wrong length are refused. Each call to
 * cipher() builds a new object from the same fixed key, so data sealed by one instance is opened
 * by another and no test can lean on state kept inside an object.
 */
#include "platform/crypto/media_upload_cipher.h"

#include <gtest/gtest.h>

namespace tessaly::platform::crypto {
namespace {

MediaUploadCipher cipher()
{
    return MediaUploadCipher::fromKeyBytes(QByteArray(32, '\x5a'));
}

// Works on its own copy, so the sealed original stays intact between flips. Bits count from the
// lowest bit of byte 0: bit 13 is in byte 1 under the mask 1 << 5.
QByteArray flipped(QByteArray bytes, qsizetype bit)
{
    bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

TEST(MediaUploadCipherTest, OpensWhatItSealedWithAFreshIvEachTime)
{
    // With empty plaintext the ciphertext is the 16-byte tag alone, and even that must differ
    // between two seals.
    const QByteArray cases[] = {QByteArray(), QByteArray("x"), QByteArray(100'000, '\x01')};
    for (const QByteArray& plaintext : cases) {
        SCOPED_TRACE(plaintext.size());
        const MediaUploadSealed first = cipher().seal(plaintext);
        const MediaUploadSealed second = cipher().seal(plaintext);

        EXPECT_EQ(first.iv.size(), 12);
        EXPECT_EQ(first.ciphertext.size(), plaintext.size() + 16);
        EXPECT_NE(first.iv, second.iv);
        EXPECT_NE(first.ciphertext, second.ciphertext);
        EXPECT_EQ(cipher().open(first), plaintext);
        EXPECT_EQ(cipher().open(second), plaintext);
    }
}

TEST(MediaUploadCipherTest, AnyChangedBitOrWrongKeyOrIvLengthOpensNothing)
{
    const QByteArray plaintext("read by @an at 10:00");
    const MediaUploadSealed sealed = cipher().seal(plaintext);
    // 12 bytes of IV make 96 flips; 20 bytes of text and 16 of tag make 288 below.
    for (qsizetype bit = 0; bit < sealed.iv.size() * 8; ++bit)
        EXPECT_EQ(cipher().open({flipped(sealed.iv, bit), sealed.ciphertext}), std::nullopt) << "iv bit " << bit;
    // Ciphertext and tag alike.
    for (qsizetype bit = 0; bit < sealed.ciphertext.size() * 8; ++bit)
        EXPECT_EQ(cipher().open({sealed.iv, flipped(sealed.ciphertext, bit)}), std::nullopt) << "bit " << bit;

    const MediaUploadCipher otherKey = MediaUploadCipher::fromKeyBytes(QByteArray(32, '\x5b'));
    EXPECT_EQ(otherKey.open(sealed), std::nullopt);
    // Lengths 11, 13 and 0, around the required 12.
    for (const QByteArray& iv : {sealed.iv.left(11), sealed.iv + '\0', QByteArray()})
        EXPECT_EQ(cipher().open({iv, sealed.ciphertext}), std::nullopt) << "iv of " << iv.size();
    // 15 bytes cannot hold a whole tag; the next check cuts one byte off the tag's end.
    EXPECT_EQ(cipher().open({sealed.iv, sealed.ciphertext.left(15)}), std::nullopt);
    EXPECT_EQ(cipher().open({sealed.iv, sealed.ciphertext.left(sealed.ciphertext.size() - 1)}), std::nullopt);
}

TEST(MediaUploadCipherTest, RefusesKeysThatAreNot32Bytes)
{
    for (const qsizetype length : {0, 31, 33, 64}) {
        SCOPED_TRACE(length);
        try {
            MediaUploadCipher::fromKeyBytes(QByteArray(length, 'k'));
            // Unlike FAIL(), this lets the loop go on to the remaining lengths.
            ADD_FAILURE() << "accepted";
        } catch (const CipherKeyError& error) {
            EXPECT_EQ(error.name(), QStringLiteral("keyBytes"));
            EXPECT_EQ(error.message(), QStringLiteral("Khoá AES-256 phải dài đúng 32 byte"));
            EXPECT_EQ(error.invalidValue(), length);
        }
    }
}

TEST(MediaUploadCipherTest, GeneratedKeysAreFreshAndFitTheCipher)
{
    const QByteArray first = MediaUploadCipher::generateKeyBytes();
    const QByteArray second = MediaUploadCipher::generateKeyBytes();

    EXPECT_EQ(first.size(), 32);
    EXPECT_NE(first, second);
    const QByteArray text = first.toBase64();
    // 30 of the 32 bytes become 40 characters, the last two become three and a single '='.
    EXPECT_EQ(text.size(), 44);
    EXPECT_TRUE(text.endsWith('=') && !text.endsWith("=="));
    EXPECT_EQ(MediaUploadCipher::fromKeyBytes(first).open(MediaUploadCipher::fromKeyBytes(first).seal("a")), "a");
}

} // namespace
} // namespace tessaly::platform::crypto
