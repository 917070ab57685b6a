/*
 * Turns the process's wide command line into UTF-8 strings: one function splits it and passes each
 * argument through the other.
 */
#include "host/win/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace tessaly::win {

std::vector<std::string> GetCommandLineArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> utf8Arguments;
    for (int i = 1; i < count; ++i) {
        // An argument that cannot be converted is added as an empty string, so the later ones keep
        // their positions.
        utf8Arguments.push_back(Utf8FromUtf16(arguments[i]));
    }
    // The array and its strings are one block, so a single release after the last conversion frees
    // both.
    LocalFree(arguments);
    return utf8Arguments;
}

std::string Utf8FromUtf16(const wchar_t* utf16)
{
    if (utf16 == nullptr) {
        return {};
    }
    // An explicit input length keeps the terminator out of both calls.
    const int utf16Length = static_cast<int>(std::wcslen(utf16));
    if (utf16Length == 0) {
        return {};
    }
    // The first call only measures: the single UTF-16 unit of é gives 2 bytes.
    const int utf8Length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, utf16Length,
                                               nullptr, 0, nullptr, nullptr);
    if (utf8Length == 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, utf16Length, utf8.data(),
                            utf8Length, nullptr, nullptr) == 0) {
        return {};
    }
    return utf8;
}

} // namespace tessaly::win
