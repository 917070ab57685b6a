#pragma once

#include "devserver/matrix_error.h"

namespace tessaly::devserver {

// The predefined global rule set for a user, by kind.
Json defaultPushRules(const std::string& userId, const std::string& localpart);

} // namespace tessaly::devserver
