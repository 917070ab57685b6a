/*
 * Pins the byte layout of verification QR codes and checks that encodeQrCode and decodeQrCode undo
 * each other and refuse bad input. The tests start from the valid data of sample(), change one
 * part and look at the resulting bytes, size or error. Refusals are matched by a fragment of the
 * QrCodeError text, so rewording a message means updating the tables here.
 */
#include "platform/matrix/verification/qr_code.h"

#include "platform/matrix/crypto/unpadded_base64.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::verification {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The data fields hold base64 text while the code carries raw bytes; count is the number of raw
// bytes, before encoding.
std::string base64OfFill(std::size_t count, char fill)
{
    return crypto::encodeUnpaddedBase64(std::string(count, fill));
}

// Each part has its own fill byte, so swapped fields are noticed. 0x81 and 0xF0 lie outside ASCII,
// which shows whether raw bytes survive the trip unchanged.
QrCodeData sample(QrCodeMode mode, std::string transactionId = "txn-1")
{
    return {.mode = mode,
            .transactionId = std::move(transactionId),
            .firstKey = base64OfFill(kQrKeyBytes, '\x81'),
            .secondKey = base64OfFill(kQrKeyBytes, 'B'),
            .sharedSecret = base64OfFill(16, '\xF0')};
}

TEST(QrCodeTest, RoundTripsEveryMode)
{
    for (const QrCodeMode mode : {QrCodeMode::verifyingAnotherUser, QrCodeMode::selfTrusted,
                                  QrCodeMode::selfUntrusted}) {
        SCOPED_TRACE(int(mode));
        const QrCodeData data = sample(mode);
        const Bytes bytes = encodeQrCode(data);
        // The mode follows six prefix bytes and one version byte.
        EXPECT_EQ(bytes[7], std::uint8_t(mode));
        EXPECT_EQ(decodeQrCode(bytes), data);
    }
}

TEST(QrCodeTest, LaysOutHeaderKeysAndSecret)
{
    // 300 bytes need the high byte of the big-endian length.
    const QrCodeData data = sample(QrCodeMode::selfTrusted, std::string(300, 't'));
    const Bytes bytes = encodeQrCode(data);

    // The fixed header takes 10 bytes: 6 for the prefix, 1 version, 1 mode and 2 for the length.
    // With 300 = 0x012C, byte 8 is 0x01 and byte 9 is 0x2C; the keys then start at 310 and 342 and
    // the secret at 374.
    ASSERT_EQ(bytes.size(), 10 + 300 + 32 + 32 + 16);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "MATRIX");
    EXPECT_EQ(bytes[6], 0x02);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[9], 0x2C);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 310), data.transactionId);
    EXPECT_EQ(bytes[310], 0x81);
    EXPECT_EQ(bytes[342], 'B');
    EXPECT_EQ(bytes[374], 0xF0);
    EXPECT_EQ(decodeQrCode(bytes), data);
}

TEST(QrCodeTest, AcceptsTheShortestSecret)
{
    QrCodeData data = sample(QrCodeMode::selfUntrusted, "t");
    data.sharedSecret = base64OfFill(kQrMinSecretBytes, 's');
    const Bytes bytes = encodeQrCode(data);
    // 10 header bytes, 1 for the id, 64 for both keys and 8 for the secret.
    EXPECT_EQ(bytes.size(), 83U);
    EXPECT_EQ(decodeQrCode(bytes), data);
}

struct MalformedCase {
    const char* name;
    // Applied to a fresh copy of the valid code, so rows don't affect each other.
    std::function<void(Bytes&)> change;
    const char* error;
};

TEST(QrCodeTest, RefusesMalformedBytes)
{
    // With the id "abc" the first key starts at 13, the second at 45 and the secret at 77, which
    // the cut sizes below rely on.
    const Bytes valid = encodeQrCode(sample(QrCodeMode::verifyingAnotherUser, "abc"));
    const auto cutTo = [](std::size_t size) { return [size](Bytes& bytes) { bytes.resize(size); }; };
    // The length here is 0x0003, so clearing byte 9 alone makes it zero, and setting byte 8 to
    // 0xFF claims 65283 bytes, far more than the code has.
    const std::vector<MalformedCase> cases = {
        {"empty", cutTo(0), "MATRIX prefix is missing"},
        {"short prefix", cutTo(5), "MATRIX prefix is missing"},
        {"other prefix", [](Bytes& bytes) { bytes[5] = 'Y'; }, "MATRIX prefix is missing"},
        {"no version", cutTo(6), "ends inside the version"},
        {"version 1", [](Bytes& bytes) { bytes[6] = 0x01; }, "unsupported code version 1"},
        {"no mode", cutTo(7), "ends inside the mode"},
        {"mode 3", [](Bytes& bytes) { bytes[7] = 0x03; }, "unknown mode 3"},
        {"half a length", cutTo(9), "ends inside the transaction id length"},
        {"empty transaction id", [](Bytes& bytes) { bytes[9] = 0; }, "transaction id is empty"},
        {"length past the end", [](Bytes& bytes) { bytes[8] = 0xFF; }, "ends inside the transaction id"},
        {"cut in the first key", cutTo(10 + 3 + 31), "ends inside the first key"},
        {"cut in the second key", cutTo(10 + 3 + 63), "ends inside the second key"},
        {"no secret", cutTo(10 + 3 + 64), "shared secret is shorter than 8 bytes"},
        {"seven secret bytes", cutTo(10 + 3 + 64 + 7), "shared secret is shorter than 8 bytes"},
    };
    for (const MalformedCase& test : cases) {
        SCOPED_TRACE(test.name);
        Bytes bytes = valid;
        test.change(bytes);
        try {
            decodeQrCode(bytes);
            // Non-fatal, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const QrCodeError& error) {
            EXPECT_NE(std::string(error.what()).find(test.error), std::string::npos) << error.what();
        }
    }
}

TEST(QrCodeTest, RefusesToEncodeWhatTheLayoutCannotHold)
{
    // The text serves both as the trace name and as the expected error fragment. 65536 is the
    // first length that two bytes cannot express, and the 31-byte key is valid base64, so its size
    // alone is at fault.
    const std::vector<std::pair<const char*, std::function<void(QrCodeData&)>>> cases = {
        {"transaction id is empty", [](QrCodeData& data) { data.transactionId.clear(); }},
        {"longer than 65535", [](QrCodeData& data) { data.transactionId.assign(65536, 't'); }},
        {"first key is not base64", [](QrCodeData& data) { data.firstKey = "not base64!"; }},
        {"second key is not 32 bytes", [](QrCodeData& data) { data.secondKey = base64OfFill(31, 'k'); }},
        {"shorter than 8 bytes", [](QrCodeData& data) { data.sharedSecret = base64OfFill(7, 's'); }},
        {"unknown mode", [](QrCodeData& data) { data.mode = static_cast<QrCodeMode>(3); }},
    };
    for (const auto& [error, change] : cases) {
        SCOPED_TRACE(error);
        QrCodeData data = sample(QrCodeMode::selfTrusted);
        change(data);
        try {
            encodeQrCode(data);
            ADD_FAILURE() << "encoded";
        } catch (const QrCodeError& thrown) {
            EXPECT_NE(std::string(thrown.what()).find(error), std::string::npos) << thrown.what();
        }
    }
}

} // namespace
} // namespace tessaly::platform::matrix::verification
