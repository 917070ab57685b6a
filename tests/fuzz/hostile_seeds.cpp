// Writes hostile variants of real documents: each member of a seed in turn
// holds a hostile value. They are written as text, so that they can hold what
// no parsed value can: invalid UTF-8, lone surrogates, duplicate keys, NaN.
// Usage: fuzz_hostile_seeds <seed folder> <output folder>
#include "platform/matrix/crypto/bounded_json.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using tessaly::platform::matrix::crypto::kMaxJsonDepth;

// times may be 0, which gives an empty string, but not negative: the cast would turn it into a
// huge size for reserve().
std::string repeated(const std::string& part, int times)
{
    std::string out;
    out.reserve(part.size() * std::size_t(times));
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// nested(2) gives [[0]], so levels counts the arrays and not the number inside.
std::string nested(int levels)
{
    return repeated("[", levels) + "0" + repeated("]", levels);
}

// Needs a count of at least 1, since the last item is added without a comma: list("0", 3) gives
// [0,0,0].
std::string list(const std::string& item, int count)
{
    return "[" + repeated(item + ",", count - 1) + item + "]";
}

// The keys are all different, k0, k1 and so on, so a parser has to keep every member: members(2)
// gives {"k0":{},"k1":{}}.
std::string members(int count)
{
    std::string out = "{";
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":{}";
    return out + "}";
}

// Cheap enough for every member: wrong types, extreme numbers, broken text.
const std::vector<std::string> kSmallValues = {
    "null", "true", "0", "-1", "9223372036854775807", "-9223372036854775808", "18446744073709551615",
    "-9223372036854775809", "1e308", "1e309", "-0.0", "0.5", "NaN", "-Infinity", "\"\"", "\"x\"", "[]", "{}",
    "[null]", "[1,\"a\",{},[]]", "{\"\":null}", "\"\xff\xfe\"", "\"\xc0\x80\"", "\"\xe2\x82\"", "\"\xed\xa0\x80\"",
    "\"\\ud800\"", "\"\\udc00\\ud800\"", "\"\\ud83d\\ude00\"", "\"a\\u0000b\"", "\"$\"", "\"@\"", "\"mxc://\"",
    "\"📊 [POLL_DATA]: " + repeated("[", 2000) + "\"",
    "\"📋 [TASK_UPDATE]: {\\\"status\\\":1e999,\\\"note\\\":{\\\"id\\\":[]}}\"",
};

// Written for a few members of each seed only: each is large.
std::vector<std::string> largeValues()
{
    // The line breaks are written as the two characters of the JSON escape, so that text is
    // 200,000 characters long and becomes 100,000 once parsed.
    return {"\"" + std::string(1 << 20, 'a') + "\"", "\"" + repeated("\\n", 100'000) + "\"",
            list("0", 100'000), list("{}", 100'000), list("\"$e\"", 100'000), members(100'000), nested(100'000),
            "\"📊 [POLL_DATA]: " + repeated("[", 100'000) + "\""};
}

// Keeps a reference to the document and the address of each node in it, so the document must
// outlive this object and stay unchanged. Each variant differs from the document at one place
// only.
class Variants {
public:
    Variants(const Json& document, unsigned seed) : document_(document), random_(seed) { collect(document_, 0); }

    // Every member with every small value, its key given twice, and the large
    // values for a few members; nesting just under and just over the limit.
    std::vector<std::string> all()
    {
        std::vector<std::string> out;
        const std::vector<std::string> large = largeValues();
        for (const Place& place : places_) {
            for (const std::string& value : kSmallValues)
                out.push_back(written(place.node, value, Duplicate::no));
            // A value directly in the root has depth 1, so kMaxJsonDepth - 1 further arrays reach
            // the limit exactly. The next line goes one level beyond it.
            out.push_back(written(place.node, nested(kMaxJsonDepth - place.depth), Duplicate::no));
            out.push_back(written(place.node, nested(kMaxJsonDepth - place.depth + 1), Duplicate::no));
            // Array items have no key that could be repeated.
            if (place.isMember) {
                out.push_back(written(place.node, "[]", Duplicate::before));
                out.push_back(written(place.node, "0", Duplicate::after));
            }
        }
        // Eight large values at four random places each make 32 large files for a seed. The same
        // place may be drawn twice. The test for empty places_ keeps size() - 1 from wrapping
        // around.
        for (const std::string& value : large)
            for (int i = 0; i < 4 && !places_.empty(); ++i)
                out.push_back(written(places_[std::uniform_int_distribution<std::size_t>(0, places_.size() - 1)(random_)].node,
                                      value, Duplicate::no));
        return out;
    }

private:
    // Tells where the hostile value stands relative to the real one under the same key. Parsers
    // differ in which of the two they keep, so both orders are written.
    enum class Duplicate { no, before, after };
    struct Place {
        const Json* node;
        int depth; // containers around it
        bool isMember;
    };

    // Lists each parent before its children. The root itself is no place, so a document that is a
    // single value or an empty container yields no variants.
    void collect(const Json& node, int depth)
    {
        if (!node.is_structured())
            return;
        for (auto it = node.begin(); it != node.end(); ++it) {
            places_.push_back({&*it, depth + 1, node.is_object()});
            collect(*it, depth + 1);
        }
    }

    std::string written(const Json* target, const std::string& value, Duplicate duplicate) const
    {
        std::string out;
        write(document_, target, value, duplicate, out);
        return out;
    }

    // Writes the document out again and finds the target by address, not by value, so an equal
    // value elsewhere stays as it is.
    static void write(const Json& node, const Json* target, const std::string& value, Duplicate duplicate,
                      std::string& out)
    {
        if (&node == target) {
            // Goes in unquoted and unchecked, which is what lets broken text through.
            out += value;
            return;
        }
        if (!node.is_structured()) {
            out += node.dump();
            return;
        }
        out += node.is_object() ? '{' : '[';
        bool first = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            // key() throws on an array's iterator, so it is asked for objects only. dump() quotes
            // and escapes the key.
            const std::string key = node.is_object() ? Json(it.key()).dump() + ":" : std::string();
            const bool twice = &*it == target && duplicate != Duplicate::no;
            // With {"a":1} and the value 0 this gives {"a":1,"a":0}. Clearing first here puts the
            // comma before the second "a".
            if (twice && duplicate == Duplicate::after) {
                out += (first ? "" : ",") + key + it->dump();
                first = false;
            }
            out += (first ? "" : ",") + key;
            first = false;
            write(*it, target, value, duplicate, out);
            // With {"a":1} and the value [] this gives {"a":[],"a":1}. A member was written just
            // before, so the comma is always needed.
            if (twice && duplicate == Duplicate::before)
                out += "," + key + it->dump();
        }
        out += node.is_object() ? '}' : ']';
    }

    const Json& document_;
    std::mt19937 random_;
    std::vector<Place> places_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_hostile_seeds <seed folder> <output folder>\n";
        return 2;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    std::size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The seed folder may hold JSON files only: parse() throws on other text and nothing here
        // catches it.
        const Json document = Json::parse(text.str());
        // A fixed seed: the same folder gives the same corpus on every run.
        Variants variants(document, 1);
        // Counts from 0 again for each seed, giving names such as room-0.json and room-1.json for
        // room.json. Two seeds with the same stem would overwrite each other's files.
        int index = 0;
        for (const std::string& variant : variants.all()) {
            std::ofstream(output / (entry.path().stem().string() + "-" + std::to_string(index++) + ".json"),
                          std::ios::binary)
                << variant;
            ++written;
        }
    }
    std::cout << written << " hostile documents in " << output.string() << "\n";
    return 0;
}
