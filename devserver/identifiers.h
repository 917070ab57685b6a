#pragma once

#include <string>
#include <string_view>

namespace tessaly::devserver {

// Localparts of users this server registers: lowercase, digits and ._=-/+
bool isValidLocalpart(std::string_view localpart);
// "<sigil>opaque:server" with no control characters, slashes or "..".
bool isValidId(std::string_view id, char sigil);
// Event ids of current room versions carry no server part.
bool isValidEventId(std::string_view id);
// Media ids, filter ids, transaction ids: a safe character set.
bool isSafeToken(std::string_view token);

std::string localpartOf(std::string_view userId);
std::string serverOf(std::string_view id);

} // namespace tessaly::devserver
