/*
 * Fixed expected values pin down the functions that both clients must compute identically: the
 * emoji table, the split of shared bytes into decimals and emoji numbers, the info strings and the
 * commitment. A single differing character or bit would make two devices show different emoji or
 * reject each other's MACs, so the comparisons are exact. The table is rebuilt from code points by
 * a small UTF-8 encoder, and the bit vectors run through one parameterised test that feeds the
 * same bytes to both splits. Input that is too short or has no canonical form must throw
 * std::invalid_argument.
 */
#include "platform/matrix/verification/sas_strings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::verification {
namespace {

using Bytes = std::vector<std::uint8_t>;

// UTF-8 of code points written as "U+2601U+FE0F".
std::string utf8(std::string_view codePoints)
{
    std::string out;
    std::size_t at = 0;
    // For "U+2601U+FE0F" the first pass moves at from 0 to 2 and finds end at 6, so it reads
    // "2601"; the next search starts at 2 and finds the second point. On the last point end is
    // npos, and substr cuts the oversized count at the end of the text.
    while ((at = codePoints.find("U+", at)) != std::string_view::npos) {
        at += 2;
        const std::size_t end = codePoints.find("U+", at);
        const auto point = std::stoul(std::string(codePoints.substr(at, end - at)), nullptr, 16);
        if (point < 0x800) {
            out += static_cast<char>(0xC0 | point >> 6);
        } else if (point < 0x10000) {
            // U+2601 takes this branch and becomes E2 98 81: the top 4 bits go into the lead byte,
            // the middle 6 and the low 6 into continuation bytes.
            out += static_cast<char>(0xE0 | point >> 12);
            out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        } else {
            // U+1F436 takes this branch and becomes F0 9F 90 B6.
            out += static_cast<char>(0xF0 | point >> 18);
            out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        }
        // The low 6 bits form the last byte in each of the three branches, so this stays outside
        // them.
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

struct ExpectedEmoji {
    const char* codePoints;
    const char* description;
};

// The published table, by number, as code points so that it is read independently of the source.
constexpr ExpectedEmoji kPublishedTable[] = {
    {"U+1F436", "Dog"},        {"U+1F431", "Cat"},        {"U+1F981", "Lion"},        {"U+1F40E", "Horse"},
    {"U+1F984", "Unicorn"},    {"U+1F437", "Pig"},        {"U+1F418", "Elephant"},    {"U+1F430", "Rabbit"},
    {"U+1F43C", "Panda"},      {"U+1F413", "Rooster"},    {"U+1F427", "Penguin"},     {"U+1F422", "Turtle"},
    {"U+1F41F", "Fish"},       {"U+1F419", "Octopus"},    {"U+1F98B", "Butterfly"},   {"U+1F337", "Flower"},
    {"U+1F333", "Tree"},       {"U+1F335", "Cactus"},     {"U+1F344", "Mushroom"},    {"U+1F30F", "Globe"},
    {"U+1F319", "Moon"},       {"U+2601U+FE0F", "Cloud"}, {"U+1F525", "Fire"},        {"U+1F34C", "Banana"},
    {"U+1F34E", "Apple"},      {"U+1F353", "Strawberry"}, {"U+1F33D", "Corn"},        {"U+1F355", "Pizza"},
    {"U+1F382", "Cake"},       {"U+2764U+FE0F", "Heart"}, {"U+1F600", "Smiley"},      {"U+1F916", "Robot"},
    {"U+1F3A9", "Hat"},        {"U+1F453", "Glasses"},    {"U+1F527", "Spanner"},     {"U+1F385", "Santa"},
    {"U+1F44D", "Thumbs Up"},  {"U+2602U+FE0F", "Umbrella"}, {"U+231B", "Hourglass"}, {"U+23F0", "Clock"},
    {"U+1F381", "Gift"},       {"U+1F4A1", "Light Bulb"}, {"U+1F4D5", "Book"},        {"U+270FU+FE0F", "Pencil"},
    {"U+1F4CE", "Paperclip"},  {"U+2702U+FE0F", "Scissors"}, {"U+1F512", "Lock"},     {"U+1F511", "Key"},
    {"U+1F528", "Hammer"},     {"U+260EU+FE0F", "Telephone"}, {"U+1F3C1", "Flag"},    {"U+1F682", "Train"},
    {"U+1F6B2", "Bicycle"},    {"U+2708U+FE0F", "Aeroplane"}, {"U+1F680", "Rocket"},  {"U+1F3C6", "Trophy"},
    {"U+26BD", "Ball"},        {"U+1F3B8", "Guitar"},     {"U+1F3BA", "Trumpet"},     {"U+1F514", "Bell"},
    {"U+2693", "Anchor"},      {"U+1F3A7", "Headphones"}, {"U+1F4C1", "Folder"},      {"U+1F4CC", "Pin"},
};

TEST(SasEmojiTable, MatchesThePublishedTable)
{
    // Emoji numbers are 6 bits wide, 0 to 63, so each needs a row; a row lost or doubled here
    // fails to compile.
    static_assert(std::size(kPublishedTable) == 64);
    const auto table = sasEmojiTable();
    for (std::size_t number = 0; number < table.size(); ++number) {
        EXPECT_EQ(table[number].emoji, utf8(kPublishedTable[number].codePoints)) << number;
        EXPECT_EQ(table[number].description, kPublishedTable[number].description) << number;
    }
}

struct BitsCase {
    const char* name;
    Bytes bytes;
    std::array<int, 3> decimals;
    std::array<int, 7> emoji;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BitsCase. It puts the case name into failure messages.
void PrintTo(const BitsCase& bitsCase, std::ostream* out)
{
    *out << bitsCase.name;
}

class SasBits : public ::testing::TestWithParam<BitsCase> {};

TEST_P(SasBits, SplitsTheBytesIntoNumbersAndEmoji)
{
    // Each 13-bit number has 1000 added, which gives a range of 1000 to 9191 (8191 + 1000). In
    // "Mixed" the first 13 bits, 0001001000110, are 582 and give 1582.
    EXPECT_EQ(sasDecimals(GetParam().bytes), GetParam().decimals);
    // The emoji numbers are the plain 6-bit values with nothing added. In "UnreadTail" bit 39
    // falls into the seventh group, bits 36 to 41, where it weighs 4, while the decimals stop
    // before it.
    EXPECT_EQ(sasEmojiIndices(GetParam().bytes), GetParam().emoji);
}

// Decimals read 3 x 13 bits, emoji 7 x 6 bits, both from the most significant bit of byte 0.
INSTANTIATE_TEST_SUITE_P(
    Vectors, SasBits,
    ::testing::Values(
        BitsCase{"Zeros", Bytes(6, 0x00), {1000, 1000, 1000}, {0, 0, 0, 0, 0, 0, 0}},
        BitsCase{"Ones", Bytes(6, 0xFF), {9191, 9191, 9191}, {63, 63, 63, 63, 63, 63, 63}},
        // 0001001000110 1000101011001 1110001001101 0 | 000100 100011 010001 010110 011110 001001 101010 ...
        BitsCase{"Mixed", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {1582, 5441, 8245}, {4, 35, 17, 22, 30, 9, 42}},
        // 000001 000010 000011 000100 000101 000110 000111 | 000000
        BitsCase{"CountingEmoji", {0x04, 0x20, 0xC4, 0x14, 0x61, 0xC0}, {1132, 1784, 3608}, {1, 2, 3, 4, 5, 6, 7}},
        // Bits 12 and 13 straddle the first two numbers.
        BitsCase{"LastBitOfFirstNumber", {0x00, 0x08, 0, 0, 0, 0}, {1001, 1000, 1000}, {0, 0, 32, 0, 0, 0, 0}},
        BitsCase{"FirstBitOfSecondNumber", {0x00, 0x04, 0, 0, 0, 0}, {1000, 5096, 1000}, {0, 0, 16, 0, 0, 0, 0}},
        // Bit 38 is the last one a number reads; 42 to 47 are read by nothing.
        BitsCase{"UnreadTail", {0, 0, 0, 0, 0x01, 0x3F}, {1000, 1000, 1000}, {0, 0, 0, 0, 0, 0, 4}},
        BitsCase{"LastBitOfThirdNumber", {0, 0, 0, 0, 0x02, 0}, {1000, 1000, 1001}, {0, 0, 0, 0, 0, 0, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SasBits, TooFewBytesAreRejected)
{
    // The decimals use 39 bits and the emoji 42, so they need five and six bytes. One byte less
    // has to throw instead of reading past the end.
    EXPECT_THROW(sasDecimals(Bytes(kSasDecimalBytes - 1)), std::invalid_argument);
    EXPECT_THROW(sasEmojiIndices(Bytes(kSasEmojiBytes - 1)), std::invalid_argument);
    // Exactly the needed length is accepted, which places the limit between the two sizes.
    EXPECT_NO_THROW(sasDecimals(Bytes(kSasDecimalBytes)));
}

const SasDevice kInfoAlice{"@alice:example.org", "ALICEDEV"};
const SasDevice kInfoBob{"@bob:example.org", "BOBDEV"};

// Both sides have to pass the starter first, whichever side they are on; swapped arguments would
// give another string and so another SAS.
TEST(SasInfo, StarterComesFirstWithBarsBetween)
{
    EXPECT_EQ(sasInfo({kInfoAlice, "aliceKey"}, {kInfoBob, "bobKey"}, "txn1"),
              "MATRIX_KEY_VERIFICATION_SAS|@alice:example.org|ALICEDEV|aliceKey|@bob:example.org|BOBDEV|bobKey|txn1");
}

// The order follows the sender of the MAC, not the starter, so Alice's MACs and Bob's use
// different strings. For the MAC over the list of key ids, the literal KEY_IDS stands where a
// single key's id would.
TEST(SasInfo, MacInfoNamesSenderThenReceiverWithoutSeparators)
{
    EXPECT_EQ(sasMacInfo(kInfoAlice, kInfoBob, "txn1", "ed25519:ALICEDEV"),
              "MATRIX_KEY_VERIFICATION_MAC@alice:example.orgALICEDEV@bob:example.orgBOBDEVtxn1ed25519:ALICEDEV");
    EXPECT_EQ(sasKeyIdsMacInfo(kInfoBob, kInfoAlice, "txn1"),
              "MATRIX_KEY_VERIFICATION_MAC@bob:example.orgBOBDEV@alice:example.orgALICEDEVtxn1KEY_IDS");
}

// ordered_json keeps members in the order they were parsed, so "method" still precedes "hashes" in
// the input, and the sorting has to happen inside sasCommitment. The key text is hashed before the
// JSON. The result is the 32-byte hash as 43 characters of unpadded base64.
TEST(SasCommitment, HashesTheKeyAndTheCanonicalStartContent)
{
    // Members out of order: the commitment covers the canonical form.
    const auto start = nlohmann::ordered_json::parse(R"({
        "from_device": "BOBDEVICE", "method": "m.sas.v1", "transaction_id": "S0meUniqueAndOpaqueString",
        "key_agreement_protocols": ["curve25519-hkdf-sha256"], "hashes": ["sha256"],
        "message_authentication_codes": ["hkdf-hmac-sha256.v2", "hkdf-hmac-sha256"],
        "short_authentication_string": ["decimal", "emoji"]})");
    // sha256 of the key followed by {"from_device":"BOBDEVICE","hashes":["sha256"],...}, computed with Python.
    EXPECT_EQ(sasCommitment("7nLlvtH2Ov1Q+0Lc5WnWGZbEoDNsl7DQ4ZVrDu7PgHs", start),
              "OTg5BgUigOelaZDjtyxpjmxitvB/XXxiBRVGIsz3LCo");
}

TEST(SasCommitment, ContentWithoutCanonicalFormIsRejected)
{
    // Canonical JSON in Matrix allows integers but no fractions, so 1.5 cannot be hashed in a form
    // both sides would agree on.
    EXPECT_THROW(sasCommitment("key", nlohmann::ordered_json::parse(R"({"a": 1.5})")), std::invalid_argument);
}

} // namespace
} // namespace tessaly::platform::matrix::verification
