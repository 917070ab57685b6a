#include "platform/matrix/crypto/unpadded_base64.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

// The Matrix protocol's published examples of unpadded base64.
TEST(UnpaddedBase64, EncodesThePublishedExamples)
{
    EXPECT_EQ(encodeUnpaddedBase64(""), "");
    EXPECT_EQ(encodeUnpaddedBase64("f"), "Zg");
    EXPECT_EQ(encodeUnpaddedBase64("fo"), "Zm8");
    EXPECT_EQ(encodeUnpaddedBase64("foo"), "Zm9v");
    EXPECT_EQ(encodeUnpaddedBase64("foob"), "Zm9vYg");
    EXPECT_EQ(encodeUnpaddedBase64("fooba"), "Zm9vYmE");
    EXPECT_EQ(encodeUnpaddedBase64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(encodeUnpaddedBase64(std::string("\xfb\xff\x00", 3)), "+/8A");
}

TEST(UnpaddedBase64, DecodesWithAndWithoutPadding)
{
    for (const char* text : {"", "Zg", "Zg==", "Zm8", "Zm8=", "Zm9v", "Zm9vYg", "Zm9vYg==", "Zm9vYmE", "Zm9vYmE="})
        EXPECT_TRUE(decodeBase64(text).has_value()) << text;
    EXPECT_EQ(decodeBase64("Zm9vYmFy"), "foobar");
    EXPECT_EQ(decodeBase64("Zm9vYg=="), "foob");
    EXPECT_EQ(decodeBase64("Zm9vYmE"), "fooba");
    EXPECT_EQ(decodeBase64("+/8A"), std::string("\xfb\xff\x00", 3));
}

TEST(UnpaddedBase64, RefusesWhatNoEncoderWrites)
{
    for (const char* text : {"Z", "Zm9vY", "Zg=", "Zg===", "Zm8==", "====", "Zg==Zg", "Zm 9v", "Zm9v\n", "Zm-_",
                             "Zh", "Zm9=", "Z\xc3\xa9g"})
        EXPECT_FALSE(decodeBase64(text).has_value()) << text;
}

TEST(UnpaddedBase64, RoundTripsEveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    for (std::size_t length = 0; length <= bytes.size(); length += 7)
        EXPECT_EQ(decodeBase64(encodeUnpaddedBase64(bytes.substr(0, length))), bytes.substr(0, length));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
