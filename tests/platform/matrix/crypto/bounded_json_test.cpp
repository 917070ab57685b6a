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

// A list of many objects, or an object of many members, as a peer's payload
// or a hostile homeserver's answer can be: parsed in one pass. Work growing
// with the square of the members would take hours here, not a second.
TEST(BoundedJsonTest, WideListsAndObjectsParseWhole)
{
    constexpr int kWide = 1'000'000;
    std::string list = "[";
    std::string object = "{";
    for (int i = 0; i < kWide; ++i) {
        list += i == 0 ? "{}" : ",{}";
        object += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":{}";
    }
    list += "]";
    object += "}";
    const std::string deepItem = "{\"x\":" + arrays(kMaxJsonDepth + 1) + "}";
    const struct {
        const char* name;
        std::string text;
        const std::string& expected;
    } cases[] = {
        {"a list of objects", list, list},
        {"an object of objects", object, object},
        {"a too deep item among many", "[" + deepItem + "," + list.substr(1), list},
    };
    for (const auto& c : cases) {
        // Compared as text: a failure would print a million members.
        EXPECT_TRUE(parseBoundedJson(c.text, TooDeep::dropListItem).dump() == c.expected) << c.name;
    }
}

// As nlohmann's own parser does: a repeated key keeps its first place and
// takes the later value, also in an object of many members.
TEST(BoundedJsonTest, ARepeatedKeyTakesTheLaterValue)
{
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (const std::string& text : {std::string(R"({"a":1,"b":2,"a":[3]})"),
                                   "{" + many + R"("k3":"again","k39":{"x":1},"new":null})"})
        EXPECT_EQ(parseBoundedJson(text), Json::parse(text)) << text; // in order, as ordered_json compares
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
