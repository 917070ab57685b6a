/*
 * Compares the encoder with Qt's own over random bytes, reads the text back, and checks that the
 * decoder refuses anything but canonical padded Base64.
 */
#include "core/utils/base64_text.h"

#include "platform/crypto/secure_random.h"

#include <QString>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::core {
namespace {

QString encoded(const QByteArray& bytes)
{
    QString text(base64Length(bytes.size()), Qt::Uninitialized);
    // The returned end pointer must meet the end of the text: a short write would leave
    // uninitialized characters in it.
    EXPECT_EQ(writeBase64(bytes, text.data()), text.data() + text.size());
    return text;
}

TEST(Base64TextTest, WritesWhatTheStandardEncoderWritesAndReadsItBack)
{
    // Lengths from 0 to 39 cover empty input and all three remainders modulo 3, hence no, one and
    // two padding signs.
    for (qsizetype length = 0; length < 40; ++length) {
        const QByteArray bytes = platform::crypto::randomBytes(length);
        const QString text = encoded(bytes);
        EXPECT_EQ(text, QString::fromLatin1(bytes.toBase64())) << length;
        EXPECT_EQ(decodeBase64(text), bytes) << length;
    }
}

TEST(Base64TextTest, ReadsOnlyTheCanonicalForm)
{
    // In "QR==", R is 17, binary 010001; its low four bits fall under the padding and must be
    // zero, as in "QQ==".
    const char* refused[] = {
        "QQ",       // no padding
        "QQ=",      // short padding
        "Q===",     // too much padding
        "QR==",     // bits under the padding
        "QUJ=",     // bits under the padding
        "QQ=A",     // padding inside
        "-_8=",     // URL-safe alphabet
        "QUJD\n",   // a line break
        " QUJD",    // a blank
    };
    for (const char* text : refused)
        EXPECT_THROW(decodeBase64(QString::fromLatin1(text)), std::invalid_argument) << text;
    EXPECT_THROW(decodeBase64(QStringLiteral("QUJ\u00e9")), std::invalid_argument);
    EXPECT_EQ(decodeBase64(QStringLiteral("QUJD")), QByteArray("ABC"));
    EXPECT_EQ(decodeBase64(QStringLiteral("+/8=")), QByteArray("\xfb\xff"));
    EXPECT_EQ(decodeBase64(QString()), QByteArray());
}

} // namespace
} // namespace tessaly::core
