#include "platform/matrix/crypto/recovery_key.h"

#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include <gtest/gtest.h>

#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <string>

namespace tessaly::platform::matrix::crypto {
namespace {

using RecoveryKind = RecoveryKeyError::Kind;

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out += static_cast<char>(value);
    return out;
}

std::string withoutWhitespace(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// A known key and its recovery key from another client's published test
// data, checked against an independent base58 decoder written from the
// Matrix protocol's description.
const std::string kInteropKey = bytes({159, 189, 70,  187, 52,  81,  113, 198, 246, 2,   44,
                                       154, 37,  213, 104, 27,  165, 78,  236, 106, 108, 73,
                                       83,  243, 173, 192, 185, 110, 157, 145, 173, 163});
constexpr const char* kInteropRecoveryKey = "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRK";

TEST(RecoveryKey, EncodesTheInteroperabilityExample)
{
    EXPECT_EQ(encodeRecoveryKey(kInteropKey), kInteropRecoveryKey);
    EXPECT_EQ(decodeRecoveryKey(kInteropRecoveryKey), kInteropKey);
}

TEST(RecoveryKey, IgnoresWhitespaceAnywhere)
{
    EXPECT_EQ(decodeRecoveryKey("EsT           pRvZTnjck8    YrhRAtw XLS84Nr2r9S9LGAWDaExVAPBvLRK   "), kInteropKey);
    EXPECT_EQ(decodeRecoveryKey("EsTpRvZTnjck8YrhRAtwXLS84Nr2r9S9LGAWDaExVAPBvLRK"), kInteropKey);
    EXPECT_EQ(decodeRecoveryKey("\tEsTp RvZT njck\n8Yrh RAtw XLS8\r\n4Nr2 r9S9 LGAW\vDaEx VAPB\fvLRK\n"), kInteropKey);
}

// Hand-checked with a separate base58 encoder (Python big integers).
struct KnownKey {
    const char* name;
    std::string key;
    const char* recoveryKey;
};

class RecoveryKeyKnown : public ::testing::TestWithParam<KnownKey> {};

TEST_P(RecoveryKeyKnown, EncodesAndDecodes)
{
    EXPECT_EQ(encodeRecoveryKey(GetParam().key), GetParam().recoveryKey);
    EXPECT_EQ(decodeRecoveryKey(GetParam().recoveryKey), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    HandChecked, RecoveryKeyKnown,
    ::testing::Values(KnownKey{"AllZero", std::string(32, '\0'),
                               "EsSz ygLv VP1b xF1C v7kE eBQx MxDP buG5 w25T L3b6 hfyG Kkrd"},
                      KnownKey{"Sequence", sequenceKey(),
                               "EsSz ykH7 LCZx 7Cae cmKD wcmY JRXi Ybtu 8iQ3 t8Ez nRwK pUY1"},
                      KnownKey{"AllOnes", std::string(32, '\xff'),
                               "EsUK 2TRo ZKTB CKmv wEDA o6rq tTYu aKzp eJ9f 95nM 3VHk Xbnq"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryKey, RoundTripsRandomKeysInTwelveGroupsOfFour)
{
    for (int i = 0; i < 200; ++i) {
        std::string key(32, '\0');
        ASSERT_EQ(RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())), 1);
        const std::string recoveryKey = encodeRecoveryKey(key);
        ASSERT_EQ(recoveryKey.size(), 12u * 4 + 11);
        for (std::size_t at = 4; at < recoveryKey.size(); at += 5)
            ASSERT_EQ(recoveryKey[at], ' ') << recoveryKey;
        ASSERT_EQ(recoveryKey.find("  "), std::string::npos);
        ASSERT_EQ(decodeRecoveryKey(recoveryKey), key);
    }
}

TEST(RecoveryKey, EncodingRefusesKeysThatAreNot32Bytes)
{
    EXPECT_THROW(encodeRecoveryKey(""), std::invalid_argument);
    EXPECT_THROW(encodeRecoveryKey(std::string(31, 'k')), std::invalid_argument);
    EXPECT_THROW(encodeRecoveryKey(std::string(33, 'k')), std::invalid_argument);
}

struct Malformed {
    const char* name;
    const char* input;
    RecoveryKind kind;
};

class RecoveryKeyMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(RecoveryKeyMalformed, IsRefusedWithItsKindAndWithoutQuotingTheKey)
{
    const Malformed& malformed = GetParam();
    try {
        decodeRecoveryKey(malformed.input);
        FAIL() << "decoded " << malformed.input;
    } catch (const RecoveryKeyError& error) {
        EXPECT_EQ(error.kind(), malformed.kind);
        const std::string message = error.what();
        EXPECT_FALSE(message.empty());
        // No run of four characters of what was typed shows up in the message.
        const std::string typed = withoutWhitespace(malformed.input);
        for (std::size_t at = 0; at + 4 <= typed.size(); ++at)
            EXPECT_EQ(message.find(typed.substr(at, 4)), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryKeyMalformed,
    ::testing::Values(
        Malformed{"Empty", "", RecoveryKind::wrongLength},
        Malformed{"OnlyWhitespace", "  \t\n ", RecoveryKind::wrongLength},
        Malformed{"OneCharacterShort", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLR", RecoveryKind::wrongLength},
        Malformed{"OneCharacterTooMany", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRKK",
                  RecoveryKind::wrongLength},
        Malformed{"TwoKeysPasted", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRK "
                                   "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRK",
                  RecoveryKind::wrongLength},
        Malformed{"Truncated", "AATpRvZTnjck8YrhRAtwXLS84Nr2r9S9", RecoveryKind::wrongLength},
        // Prefix and parity right, but around a 31-byte key.
        Malformed{"ShortKeyInside", "49FxH2edn8c79Cgo8egUQFSx87vBKVJCMnBCytwNhepeo8p", RecoveryKind::wrongLength},
        Malformed{"Zero", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLR0", RecoveryKind::badCharacter},
        Malformed{"CapitalO", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRO", RecoveryKind::badCharacter},
        Malformed{"CapitalI", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRI", RecoveryKind::badCharacter},
        Malformed{"SmallL", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRl", RecoveryKind::badCharacter},
        Malformed{"BadCharacterInAShortKey", "AATpRvZTnjck8YrhRAtwXLS84Nr0OIl", RecoveryKind::badCharacter},
        Malformed{"Dash", "EsTp-RvZT-njck-8Yrh-RAtw-XLS8-4Nr2-r9S9-LGAW-DaEx-VAPB-vLRK", RecoveryKind::badCharacter},
        Malformed{"NonAscii", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLR\xc3\xa9", RecoveryKind::badCharacter},
        Malformed{"NonBreakingSpace", "EsTp\xc2\xa0RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRK",
                  RecoveryKind::badCharacter},
        Malformed{"OtherPrefix", "AATpRvZTnjck8YrhRAtwXLS84Nr2r9S9LGAWDaExVAPBvLRk", RecoveryKind::wrongPrefix},
        // 0x8B 0x02, the key and a matching parity byte.
        Malformed{"OtherVersion", "EsUK2XMzQ91XMHMNdsnA6YDRpvsEX2ddqzUFhASF8FFp2KYc", RecoveryKind::wrongPrefix},
        Malformed{"TooLargeANumber", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", RecoveryKind::wrongPrefix},
        Malformed{"LeadingZeroByte", "1EsTpRvZTnjck8YrhRAtwXLS84Nr2r9S9LGAWDaExVAPBvLR", RecoveryKind::wrongPrefix},
        Malformed{"MistypedLastCharacter", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRk",
                  RecoveryKind::wrongParity},
        Malformed{"ParityByteOffByOne", "EsSz ykH7 LCZx 7Cae cmKD wcmY JRXi Ybtu 8iQ3 t8Ez nRwK pUY2",
                  RecoveryKind::wrongParity},
        Malformed{"SwappedCharacters", "EsTp RvZT njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLKR",
                  RecoveryKind::wrongParity}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryKey, BadCharacterNamesItsPositionWithoutSpaces)
{
    try {
        decodeRecoveryKey("EsTp RvZ0 njck 8Yrh RAtw XLS8 4Nr2 r9S9 LGAW DaEx VAPB vLRK");
        FAIL();
    } catch (const RecoveryKeyError& error) {
        EXPECT_NE(std::string(error.what()).find("character 8 "), std::string::npos) << error.what();
    }
}

TEST(RecoveryKey, WrongLengthSaysHowManyCharactersItGot)
{
    try {
        decodeRecoveryKey("EsTp RvZT njck");
        FAIL();
    } catch (const RecoveryKeyError& error) {
        EXPECT_NE(std::string(error.what()).find("48"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("12"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
