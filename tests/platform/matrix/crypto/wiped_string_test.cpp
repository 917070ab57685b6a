#include "platform/matrix/crypto/wiped_string.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

TEST(WipedStringTest, WipeStringsZeroesTheBufferOfEveryStringAndKeepsTheShape)
{
    const std::string sessionKey(120, 'k');
    Json plaintext{{"type", "m.room_key"},
                   {"content", {{"session_key", sessionKey}, {"chain", {"short key", sessionKey}}, {"index", 3}}}};
    // A heap buffer and one kept inside the string object itself.
    std::string* held[] = {&plaintext["content"]["session_key"].get_ref<std::string&>(),
                           &plaintext["content"]["chain"][0].get_ref<std::string&>()};
    struct Buffer {
        const char* data;
        std::size_t size;
    };
    const Buffer buffers[] = {{held[0]->data(), held[0]->size()}, {held[1]->data(), held[1]->size()}};

    wipeStrings(plaintext);

    EXPECT_EQ(plaintext, (Json{{"type", ""}, {"content", {{"session_key", ""}, {"chain", {"", ""}}, {"index", 3}}}}));
    for (std::size_t i = 0; i < std::size(held); ++i) {
        // Still the string's own buffer, so reading it reads live memory.
        ASSERT_EQ(held[i]->data(), buffers[i].data) << i;
        EXPECT_EQ(std::string_view(buffers[i].data, buffers[i].size), std::string(buffers[i].size, '\0')) << i;
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
