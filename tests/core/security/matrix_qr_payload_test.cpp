/*
 * Checks how a scanned QR payload is validated, recovered and compared. payload() builds
 * well-formed bytes, and the helpers after it distort them the way scanners do: widened to UTF-8,
 * written as Base64, or left inside the symbol's raw bit stream. The repair test feeds each
 * distorted form to fromScannerBytes and expects the original bytes back. The other tests cover
 * input that must be rejected or left alone, and equality, hash and text form.
 */
#include "core/security/matrix_qr_payload.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tessaly::core {
namespace {

// "MATRIX", version, mode, transaction id, two keys, secret.
QByteArray payload(QByteArray transactionId, int secretLength, char version = 0x02, char mode = 0x00)
{
    QByteArray out = QByteArrayLiteral("MATRIX");
    out += version;
    out += mode;
    // The length is written as two bytes, high byte first: a 10-byte id gives 0x00 0x0A.
    out += char(transactionId.size() >> 8);
    out += char(transactionId.size() & 0xFF);
    out += transactionId;
    for (int i = 0; i < 32; ++i)
        out += char(i % 2 == 0 ? 0xC3 : 0xA9); // reads as UTF-8 "é": must not be "repaired"
    // 0x80 to 0x9F are UTF-8 continuation bytes with no lead byte, so the tail as a whole is not
    // valid UTF-8, although the first key alone is.
    for (int i = 0; i < 32; ++i)
        out += char(0x80 + i);
    out += QByteArray(secretLength, char(0xF0));
    return out;
}

// 10 header bytes, a 10-byte id, 64 key bytes and a 16-byte secret: 100 bytes.
const QByteArray sample = payload("txn-ABC123", 16);

// Latin-1 maps each byte to the code point of the same value, so no byte is lost on the way to
// text.
QString asText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// The payload with every byte from the first key on re-encoded as UTF-8.
QByteArray utf8Expanded(const QByteArray& bytes, qsizetype headerEnd)
{
    // Bytes from 0x80 up become two bytes each. All 80 tail bytes of the sample are in that range,
    // so its 100 bytes grow to 180.
    return bytes.left(headerEnd) + asText(bytes.mid(headerEnd)).toUtf8();
}

// The data bit stream of a QR symbol: optional ECI, one byte segment,
// terminator and pad codewords.
QByteArray bitstream(const QByteArray& data, int countBits, bool withEci)
{
    std::vector<bool> bits;
    // Appends the lowest count bits of value, highest bit first, as QR symbols store them.
    const auto put = [&](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1U) != 0);
    };
    if (withEci) {
        put(0b0111, 4);
        put(26, 8); // UTF-8
    }
    // Mode and count take 12 or 20 bits, so without an ECI the data starts in the middle of a
    // byte. For the sample with an 8-bit count the stream begins 0x46 0x44, and the "M" (0x4D) is
    // split across two bytes.
    put(0b0100, 4);
    put(unsigned(data.size()), countBits);
    for (const char b : data)
        put(static_cast<unsigned char>(b), 8);
    put(0, 4);
    while (bits.size() % 8 != 0)
        bits.push_back(false);
    QByteArray out;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned byte = 0;
        for (std::size_t j = 0; j < 8; ++j)
            byte = byte << 1 | unsigned(bits[i + j]);
        out += char(byte);
    }
    // Pad bytes follow the data, so a reader has to stop at the stored count and not at the end of
    // the stream.
    return out + QByteArrayLiteral("\xEC\x11\xEC\x11");
}

TEST(MatrixQrPayloadTest, ChecksTheLayout)
{
    const QByteArray shortest = payload("t", 8);
    ASSERT_EQ(shortest.size(), 83);
    // The 9-byte secret makes up for the missing id: the total is again 83, so the length alone
    // cannot be the reason for rejecting it.
    QByteArray emptyTransaction = payload("", 9);
    const struct {
        const char* name;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"shortest", shortest, true},
        {"one byte short", shortest.chopped(1), false},
        {"mode 2", payload("t", 8, 0x02, 0x02), true},
        {"version 1", payload("t", 8, 0x01), false},
        {"mode 3", payload("t", 8, 0x02, 0x03), false},
        {"empty transaction id", emptyTransaction, false},
        {"wrong prefix", QByteArray(shortest).replace(0, 1, "m"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatrixQrPayload::isValidMatrixQrBytes(c.bytes), c.valid);
    }
}

TEST(MatrixQrPayloadTest, RepairsEveryScannerForm)
{
    // 10 bytes of prefix, version, mode and length, then the 10-byte transaction id.
    const qsizetype headerEnd = 10 + 10;
    const QByteArray base64 = sample.toBase64();
    const QByteArray urlSafe = sample.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray garbage = QByteArrayLiteral("\x00\x01 not a code");
    const struct {
        const char* name;
        QByteArray rawBytes;
        std::optional<QString> rawValue;
    } cases[] = {
        {"bytes as encoded", sample, std::nullopt},
        {"bytes UTF-8 re-encoded", utf8Expanded(sample, headerEnd), std::nullopt},
        {"Base64 bytes", " " + base64 + "\n", std::nullopt},
        {"Base64 text value", {}, asText(base64)},
        {"URL-safe unpadded Base64 text value", {}, asText(urlSafe)},
        {"text value", {}, asText(sample)},
        {"UTF-8 re-encoded text value", {}, asText(utf8Expanded(sample, headerEnd))},
        {"unknown bytes with a text value", garbage, asText(base64)},
        {"data codewords, versions 1-9", bitstream(sample, 8, false), std::nullopt},
        {"data codewords, versions 10-40", bitstream(sample, 16, false), std::nullopt},
        {"data codewords after an ECI", bitstream(sample, 8, true), std::nullopt},
        {"data codewords of re-encoded bytes", bitstream(utf8Expanded(sample, headerEnd), 16, false), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MatrixQrPayload> result = MatrixQrPayload::fromScannerBytes(c.rawBytes, c.rawValue);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->bytes().toHex(), sample.toHex());
    }
}

TEST(MatrixQrPayloadTest, KeepsWhatItCannotRepair)
{
    const QByteArray garbage = QByteArrayLiteral("\x00\x01 not a code");
    EXPECT_EQ(MatrixQrPayload::fromScannerBytes({}, std::nullopt), std::nullopt);
    EXPECT_EQ(MatrixQrPayload::fromScannerBytes({}, QString()), std::nullopt);
    EXPECT_EQ(MatrixQrPayload::fromScannerBytes({}, QStringLiteral("https://example.org")), std::nullopt);
    // Unknown bytes are kept unchanged when the text is no help either, whereas unusable text
    // without bytes gives no payload at all.
    EXPECT_EQ(MatrixQrPayload::fromScannerBytes(garbage, QStringLiteral("x")), MatrixQrPayload(garbage));
    // The shortest tail (keys and an 8-byte secret) is valid as it stands.
    const QByteArray shortest = payload("t", 8);
    EXPECT_EQ(MatrixQrPayload::normalizeScannerBytes(shortest).toHex(), shortest.toHex());
}

TEST(MatrixQrPayloadTest, ComparesAndHashesByBytesWithoutPrintingThem)
{
    const MatrixQrPayload a(sample);
    // Built from pointer and size, which copies the data, so equality has to compare contents and
    // cannot rest on a shared buffer.
    const MatrixQrPayload b(QByteArray(sample.constData(), sample.size()));
    QByteArray changed = sample;
    changed[changed.size() - 1] = 0x01;

    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_FALSE(a == MatrixQrPayload(changed));
    EXPECT_FALSE(a == MatrixQrPayload(sample.chopped(1)));
    // The hash starts at 1 and does hash * 31 + byte: 1 becomes 32, then 32 * 31 + 2 = 994.
    EXPECT_EQ(MatrixQrPayload(QByteArrayLiteral("\x01\x02")).hashCode(), (1 * 31 + 1) * 31 + 2);
    EXPECT_EQ(a.toString(), QStringLiteral("MatrixQrPayload(bytes: 100)"));
}

} // namespace
} // namespace tessaly::core
