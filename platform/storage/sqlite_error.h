#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::platform {

// A failed SQLite call: the result code and SQLite's own message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message)
        : std::runtime_error(message), code_(code) { }

    int code() const noexcept { return code_; }
    // The primary codes, without the extended detail: SQLITE_FULL (13) for a
    // full disk; SQLITE_PERM (3), SQLITE_READONLY (8) and SQLITE_CANTOPEN (14)
    // for a file or folder that may not be written.
    bool isDiskFull() const noexcept { return (code_ & 0xff) == 13; }
    bool isReadOnly() const noexcept
    {
        const int primary = code_ & 0xff;
        return primary == 3 || primary == 8 || primary == 14;
    }

private:
    int code_;
};

} // namespace tessaly::platform
