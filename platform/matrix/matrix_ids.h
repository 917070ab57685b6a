/*
 * Offers the form checks for Matrix ids in two ways: as a plain yes or no, and as a guard that
 * passes its argument through by reference.
 */
#pragma once

#include <string>
#include <string_view>

namespace tessaly::platform::matrix {

bool isValidUserId(std::string_view id);
bool isValidRoomId(std::string_view id);
bool isValidRoomAlias(std::string_view id);
bool isValidEventId(std::string_view id);

// Each returns the id or throws MatrixError (InvalidArgument).
const std::string& requireUserId(const std::string& id);
const std::string& requireRoomId(const std::string& id);
const std::string& requireRoomIdOrAlias(const std::string& id);
const std::string& requireEventId(const std::string& id);

} // namespace tessaly::platform::matrix
