#include "devserver/identifiers.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr std::size_t kMaxIdLength = 255;

bool hasUnsafeCharacters(std::string_view text)
{
    if (text.find("..") != std::string_view::npos)
        return true;
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '/' || c == '\\';
    });
}

} // namespace

bool isValidLocalpart(std::string_view localpart)
{
    if (localpart.empty() || localpart.size() > 200)
        return false;
    return std::all_of(localpart.begin(), localpart.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '='
               || c == '-' || c == '+';
    });
}

bool isValidId(std::string_view id, char sigil)
{
    if (id.size() < 4 || id.size() > kMaxIdLength || id.front() != sigil)
        return false;
    const auto colon = id.find(':');
    if (colon == std::string_view::npos || colon < 2 || colon + 1 >= id.size())
        return false;
    return !hasUnsafeCharacters(id);
}

bool isValidEventId(std::string_view id)
{
    return id.size() >= 2 && id.size() <= kMaxIdLength && id.front() == '$' && !hasUnsafeCharacters(id);
}

bool isSafeToken(std::string_view token)
{
    if (token.empty() || token.size() > kMaxIdLength)
        return false;
    return std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
               || c == '-' || c == '.' || c == '=';
    }) && token.find("..") == std::string_view::npos;
}

std::string localpartOf(std::string_view userId)
{
    const auto colon = userId.find(':');
    if (userId.empty() || colon == std::string_view::npos)
        return {};
    return std::string(userId.substr(1, colon - 1));
}

std::string serverOf(std::string_view id)
{
    const auto colon = id.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(id.substr(colon + 1));
}

} // namespace tessaly::devserver
