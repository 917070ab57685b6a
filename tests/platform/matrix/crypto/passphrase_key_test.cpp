#include "platform/matrix/crypto/passphrase_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;
using ParametersKind = PassphraseParametersError::Kind;

std::string hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

// The widely published PBKDF2-HMAC-SHA-512 counterparts of RFC 6070's
// vectors, also checked with Python's hashlib.
struct Vector {
    const char* name;
    const char* passphrase;
    const char* salt;
    int iterations;
    const char* derived; // 64 bytes
};

class Pbkdf2Sha512 : public ::testing::TestWithParam<Vector> {};

TEST_P(Pbkdf2Sha512, MatchesPublishedVector)
{
    const Vector& vector = GetParam();
    EXPECT_EQ(hex(derivePassphraseKey(vector.passphrase, {vector.salt, vector.iterations, 512})), vector.derived);
    // Shorter keys are the start of the same output.
    EXPECT_EQ(hex(derivePassphraseKey(vector.passphrase, {vector.salt, vector.iterations})),
              std::string(vector.derived).substr(0, 64));
}

INSTANTIATE_TEST_SUITE_P(
    Published, Pbkdf2Sha512,
    ::testing::Values(
        Vector{"OneIteration", "password", "salt", 1,
               "867f70cf1ade02cff3752599a3a53dc4af34c7a669815ae5d513554e1c8cf252"
               "c02d470a285a0501bad999bfe943c08f050235d7d68b1da55e63f73b60a57fce"},
        Vector{"TwoIterations", "password", "salt", 2,
               "e1d9c16aa681708a45f5c7c4e215ceb66e011a2e9f0040713f18aefdb866d53c"
               "f76cab2868a39b9f7840edce4fef5a82be67335c77a6068e04112754f27ccf4e"},
        Vector{"Iterations4096", "password", "salt", 4096,
               "d197b1b33db0143e018b12f3d1d1479e6cdebdcc97c5c0f87f6902e072f457b5"
               "143f30602641b3d55cd335988cb36b84376060ecd532e039b742a239434af2d5"},
        Vector{"LongPassphraseAndSalt", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
               "8c0511f4c6e597c6ac6315d8f0362e225f3c501495ba23b868c005174dc4ee71"
               "115b59f9e60cd9532fa33e0f75aefe30225c583a186cd82bd4daea9724a3d3b8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PassphraseKey, DerivesBitsOverEightBytes)
{
    EXPECT_EQ(derivePassphraseKey("password", {"salt", 1, 8}), std::string(1, '\x86'));
    EXPECT_EQ(derivePassphraseKey("password", {"salt", 1}).size(), 32u);
    EXPECT_EQ(derivePassphraseKey("", {"salt", 1}).size(), 32u);
}

struct Absurd {
    const char* name;
    std::int64_t iterations;
    int bits;
    ParametersKind kind;
};

class PassphraseKeyAbsurd : public ::testing::TestWithParam<Absurd> {};

TEST_P(PassphraseKeyAbsurd, IsRefused)
{
    try {
        derivePassphraseKey("password", {"salt", GetParam().iterations, GetParam().bits});
        FAIL() << "derived a key";
    } catch (const PassphraseParametersError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
        EXPECT_EQ(std::string(error.what()).find("password"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PassphraseKeyAbsurd,
    ::testing::Values(Absurd{"NoIterations", 0, 256, ParametersKind::badIterations},
                      Absurd{"NegativeIterations", -1, 256, ParametersKind::badIterations},
                      Absurd{"MoreIterationsThanWeSpend", kMaxPassphraseIterations + 1, 256, ParametersKind::badIterations},
                      Absurd{"MoreIterationsThanOpenSslCounts", std::int64_t(INT_MAX) + 1, 256, ParametersKind::badIterations},
                      Absurd{"NoBits", 1, 0, ParametersKind::badBits},
                      Absurd{"NegativeBits", 1, -256, ParametersKind::badBits},
                      Absurd{"BitsNotWholeBytes", 1, 255, ParametersKind::badBits},
                      Absurd{"SevenBits", 1, 7, ParametersKind::badBits},
                      Absurd{"MoreBitsThanSha512", 1, 520, ParametersKind::badBits},
                      Absurd{"FarTooManyBits", 1, 1 << 20, ParametersKind::badBits}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PassphraseParameters, ReadsTheProtocolsPublishedExample)
{
    const Json passphrase =
        Json::parse(R"({"algorithm": "m.pbkdf2", "salt": "MmMsAlty", "iterations": 100000, "bits": 256})");
    EXPECT_EQ(pbkdf2ParametersFrom(passphrase), (Pbkdf2Parameters{"MmMsAlty", 100000, 256}));
    EXPECT_EQ(toJson(pbkdf2ParametersFrom(passphrase)), passphrase);
}

TEST(PassphraseParameters, TakesIterationsUpToTheCap)
{
    EXPECT_EQ(pbkdf2ParametersFrom(
                  Json::parse(R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10000000})"))
                  .iterations,
              kMaxPassphraseIterations);
}

TEST(PassphraseParameters, BitsDefaultTo256)
{
    EXPECT_EQ(pbkdf2ParametersFrom(Json::parse(R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10})")).bits,
              256);
    EXPECT_EQ(pbkdf2ParametersFrom(
                  Json::parse(R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": null})"))
                  .bits,
              256);
    EXPECT_EQ(pbkdf2ParametersFrom(
                  Json::parse(R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": 512})"))
                  .bits,
              512);
}

struct BadDescription {
    const char* name;
    const char* json;
    ParametersKind kind;
};

class PassphraseParametersRefused : public ::testing::TestWithParam<BadDescription> {};

TEST_P(PassphraseParametersRefused, WithItsKind)
{
    try {
        pbkdf2ParametersFrom(Json::parse(GetParam().json));
        FAIL() << "accepted " << GetParam().json;
    } catch (const PassphraseParametersError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PassphraseParametersRefused,
    ::testing::Values(
        BadDescription{"NotAnObject", R"("m.pbkdf2")", ParametersKind::malformed},
        BadDescription{"NoAlgorithm", R"({"salt": "s", "iterations": 10})", ParametersKind::unsupportedAlgorithm},
        BadDescription{"OtherAlgorithm", R"({"algorithm": "m.argon2", "salt": "s", "iterations": 10})",
                       ParametersKind::unsupportedAlgorithm},
        BadDescription{"NoSalt", R"({"algorithm": "m.pbkdf2", "iterations": 10})", ParametersKind::malformed},
        BadDescription{"NumericSalt", R"({"algorithm": "m.pbkdf2", "salt": 5, "iterations": 10})", ParametersKind::malformed},
        BadDescription{"NoIterations", R"({"algorithm": "m.pbkdf2", "salt": "s"})", ParametersKind::malformed},
        BadDescription{"IterationsAsText", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": "10"})",
                       ParametersKind::malformed},
        BadDescription{"FractionalIterations", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 1.5})",
                       ParametersKind::malformed},
        BadDescription{"ZeroIterations", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 0})",
                       ParametersKind::badIterations},
        BadDescription{"NegativeIterations", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": -5})",
                       ParametersKind::badIterations},
        BadDescription{"MoreIterationsThanWeSpend",
                       R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10000001})", ParametersKind::badIterations},
        BadDescription{"HugeIterations",
                       R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 18446744073709551615})",
                       ParametersKind::badIterations},
        BadDescription{"BitsNotWholeBytes", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": 100})",
                       ParametersKind::badBits},
        BadDescription{"TooManyBits", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": 1024})",
                       ParametersKind::badBits},
        BadDescription{"HugeBits",
                       R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": 4294967552})",
                       ParametersKind::badBits},
        BadDescription{"BitsAsText", R"({"algorithm": "m.pbkdf2", "salt": "s", "iterations": 10, "bits": "256"})",
                       ParametersKind::badBits}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix::crypto
