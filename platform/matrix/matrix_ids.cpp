/*
 * Checks the form of Matrix ids without asking a server whether they exist. The valid functions
 * answer yes or no; the require functions throw on a bad id and otherwise hand back their
 * argument.
 */
#include "platform/matrix/matrix_ids.h"

#include "platform/matrix/matrix_error.h"

#include <algorithm>

namespace tessaly::platform::matrix {
namespace {

constexpr std::size_t kMaxIdLength = 255;

bool hasOnlyPrintableAscii(std::string_view text)
{
    // Space is refused as well. Bytes of non-ASCII text fail whether char is signed (negative) or
    // unsigned (above 0x7e).
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// sigil, then "localpart:server" with both parts non-empty.
bool isSigilAndServer(std::string_view id, char sigil)
{
    // Four characters is the shortest form, as in "@a:b".
    if (id.size() < 4 || id.size() > kMaxIdLength || id.front() != sigil || !hasOnlyPrintableAscii(id))
        return false;
    // The first colon splits the id, so a server with a port passes: "@a:b:8448". "@:bc" has its
    // colon at 1 and fails for the empty localpart.
    const std::size_t colon = id.find(':');
    return colon != std::string_view::npos && colon > 1 && colon + 1 < id.size();
}

// sigil then an opaque non-empty body (room and event ids of newer room versions carry no server).
bool isSigilAndOpaque(std::string_view id, char sigil)
{
    return id.size() >= 2 && id.size() <= kMaxIdLength && id.front() == sigil && hasOnlyPrintableAscii(id);
}

// Returns the caller's own string, so the reference lives no longer than the argument.
const std::string& require(bool valid, const std::string& id, const char* what)
{
    if (!valid)
        throw MatrixError::invalidArgument(std::string("invalid ") + what + ": '" + id + "'");
    return id;
}

} // namespace

bool isValidUserId(std::string_view id)
{
    return isSigilAndServer(id, '@');
}

bool isValidRoomId(std::string_view id)
{
    return isSigilAndOpaque(id, '!');
}

bool isValidRoomAlias(std::string_view id)
{
    return isSigilAndServer(id, '#');
}

bool isValidEventId(std::string_view id)
{
    return isSigilAndOpaque(id, '$');
}

const std::string& requireUserId(const std::string& id)
{
    return require(isValidUserId(id), id, "user id");
}

const std::string& requireRoomId(const std::string& id)
{
    return require(isValidRoomId(id), id, "room id");
}

const std::string& requireRoomIdOrAlias(const std::string& id)
{
    return require(isValidRoomId(id) || isValidRoomAlias(id), id, "room id or alias");
}

const std::string& requireEventId(const std::string& id)
{
    return require(isValidEventId(id), id, "event id");
}

} // namespace tessaly::platform::matrix
