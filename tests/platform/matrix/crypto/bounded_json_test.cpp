#include "platform/matrix/crypto/bounded_json.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

std::string arrays(int levels, const std::string& inner = "")
{
    return std::string(static_cast<std::size_t>(levels), '[') + inner
           + std::string(static_cast<std::size_t>(levels), ']');
}

std::string objects(int levels, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"a":)";
    return text + inner + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(BoundedJsonTest, NestingPastTheLimitIsMalformedOrLosesTheListItemHoldingIt)
{
    const std::string deep = arrays(100000);
    const struct {
        const char* name;
        std::string text;
        TooDeep tooDeep;
        std::optional<std::string> expected; // absent: malformed
    } cases[] = {
        {"deepest allowed", arrays(kMaxJsonDepth), TooDeep::rejectDocument, arrays(kMaxJsonDepth)},
        {"one level too deep", arrays(kMaxJsonDepth + 1), TooDeep::rejectDocument, std::nullopt},
        {"one level too deep in a list", arrays(kMaxJsonDepth + 1), TooDeep::dropListItem, "[]"},
        {"too deep outside any list", objects(kMaxJsonDepth + 1, "1"), TooDeep::dropListItem, std::nullopt},
        {"an event among others", R"({"events":[{"id":1},{"x":)" + deep + R"(},{"id":3}]})",
         TooDeep::dropListItem, R"({"events":[{"id":1},{"id":3}]})"},
        {"an event of a single document", R"({"type":"m.room.message","content":{"x":)" + deep + "}}",
         TooDeep::rejectDocument, std::nullopt},
        {"items one after another", "[" + objects(200, "1") + "," + deep + ",3]", TooDeep::dropListItem, "[3]"},
        {"lists apart", R"({"a":[)" + deep + R"(],"b":[1,{"x":)" + deep + "}]}", TooDeep::dropListItem,
         R"({"a":[],"b":[1]})"},
        {"a list at the limit", R"({"a":)" + objects(kMaxJsonDepth - 2, "[[],1,[2]]") + R"(,"b":[{"x":)" + deep + "}]}",
         TooDeep::dropListItem, R"({"a":)" + objects(kMaxJsonDepth - 2, "[1]") + R"(,"b":[]})"},
        {"not JSON", R"({"events":[)", TooDeep::dropListItem, std::nullopt},
    };
    for (const auto& c : cases) {
        const Json parsed = parseBoundedJson(c.text, c.tooDeep);
        if (c.expected)
            EXPECT_EQ(parsed, Json::parse(*c.expected)) << c.name;
        else
            EXPECT_TRUE(parsed.is_discarded()) << c.name;
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
