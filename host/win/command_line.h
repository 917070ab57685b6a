#pragma once

#include <string>
#include <vector>

namespace tessaly::win {

// The process's command-line arguments as UTF-8, without the program path;
// empty when the command line cannot be split.
std::vector<std::string> GetCommandLineArguments();

// UTF-8 form of a null-terminated UTF-16 text; empty for a null or invalid
// text (e.g. an unpaired surrogate).
std::string Utf8FromUtf16(const wchar_t* utf16);

} // namespace tessaly::win
