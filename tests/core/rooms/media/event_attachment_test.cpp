/*
 * Checks how an attachment is read from the content of an event: either it yields an mxc URI, with
 * decryption data for an encrypted file, or it yields nothing. One table holds contents that must
 * be refused, followed by one accepted plain attachment and one accepted encrypted one.
 */
#include "core/rooms/media/event_attachment.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A complete encrypted file entry around the given url, so a case can spoil one part and leave the
// others valid. The url is Json and may therefore hold a value of another type.
Json encryptedFile(Json url)
{
    return {{"url", std::move(url)},
            {"key", {{"kty", "oct"}, {"alg", "A256CTR"}, {"k", "qcHVMSgYg-71CauWBezXI5qkaRb0LuIy-Wx5kIaHMIA"}}},
            {"iv", "X85+XgHN+HEAAAAAAAAAAA"},
            {"hashes", {{"sha256", "7Oc2uBDAsT4kEtIoNHtmDh1YNFUfQ1t5JqI8Qo6ZROs"}}},
            {"v", "v2"}};
}

// Only a strict mxc:// URI of the event is ever fetched, and an encrypted
// attachment only with everything that decrypts and checks it.
TEST(EventAttachmentTest, OnlyStrictMxcUrisWithCompleteKeysAreTaken)
{
    // In the last case "file" is a string, not an object. The valid plain url beside it must not
    // be used as a fallback.
    const std::pair<const char*, Json> refused[] = {
        {"a web address", {{"url", "https://evil.example/cat.png"}}},
        {"the homeserver's own download URL", {{"url", "http://localhost:8008/_matrix/media/v3/download/a/b"}}},
        {"a path in the media id", {{"url", "mxc://example.org/../../admin"}}},
        {"a query after the id", {{"url", "mxc://example.org/abc?x=1"}}},
        {"a URI that is not a string", {{"url", 5}}},
        {"no URI at all", {{"body", "cat.png"}}},
        {"an encrypted file with a web address", {{"file", encryptedFile("https://evil.example/x")}}},
        {"an encrypted file without hashes", {{"file", [] {
             Json file = encryptedFile("mxc://example.org/abc");
             file.erase("hashes");
             return file;
         }()}}},
        {"an encrypted file beside a plain url", {{"url", "mxc://example.org/plain"}, {"file", "mxc://example.org/abc"}}},
    };
    for (const auto& [what, content] : refused)
        EXPECT_FALSE(EventAttachment::of(content)) << what;

    // Letters, digits, "_" and "-" are all accepted in a media id.
    const std::optional<EventAttachment> plain = EventAttachment::of({{"url", "mxc://example.org/abc_D-9"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mxcUri, QStringLiteral("mxc://example.org/abc_D-9"));
    EXPECT_FALSE(plain->encryption);

    const std::optional<EventAttachment> sealed = EventAttachment::of({{"file", encryptedFile("mxc://example.org/abc")}});
    ASSERT_TRUE(sealed && sealed->encryption);
    EXPECT_EQ(sealed->mxcUri, QStringLiteral("mxc://example.org/abc"));
    // The sizes are those after base64 decoding: 32 bytes for an AES-256 key, 16 for the counter
    // block and 32 for a SHA-256 digest.
    EXPECT_EQ(sealed->encryption->key.size(), 32);
    EXPECT_EQ(sealed->encryption->iv.size(), 16);
    EXPECT_EQ(sealed->encryption->sha256.size(), 32);
}

} // namespace
} // namespace tessaly::core
