#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

// Far above any real event; deep enough nesting would exhaust the stack in
// nlohmann's recursive copy, compare and dump.
inline constexpr int kMaxJsonDepth = 128;

enum class TooDeep {
    rejectDocument, // the whole text counts as malformed
    dropListItem,   // the item of the outermost list holding it goes (an event of an answer)
};

// Parses JSON from outside without throwing: malformed text, or nesting deeper
// than kMaxJsonDepth that cannot be dropped, yields a discarded value.
nlohmann::ordered_json parseBoundedJson(std::string_view text, TooDeep tooDeep = TooDeep::rejectDocument);

} // namespace tessaly::platform::matrix::crypto
