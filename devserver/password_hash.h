/*
 * Declares making a salted password record and checking a password against one made earlier.
 */
#pragma once

#include <string>

namespace tessaly::devserver {

// "pbkdf2-sha256$iterations$salthex$hashhex"
std::string hashPassword(const std::string& password, const std::string& salt);
bool verifyPassword(const std::string& password, const std::string& stored);

} // namespace tessaly::devserver
