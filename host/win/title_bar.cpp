/*
 * Sets the title bar's colours through DWM from one fixed table, and recognises the message after
 * which a caller may want to apply them again.
 */
#include "host/win/title_bar.h"

#include <dwmapi.h>

#include <array>

namespace tessaly::win {
namespace {

// Window attribute numbers missing from older MinGW headers.
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr DWORD kBorderColor = 34;
constexpr DWORD kCaptionColor = 35;
constexpr DWORD kTextColor = 36;

struct WindowAttribute {
    DWORD id;
    DWORD value; // colours as 0x00BBGGRR
};

// With blue in the high byte, 0x002B130B is red 0x0B, green 0x13, blue 0x2B.
constexpr std::array<WindowAttribute, 4> kTitleBarAttributes{{
    {kUseImmersiveDarkMode, 1},
    {kCaptionColor, 0x002B130B},
    {kTextColor, 0x00FBF5F2},
    {kBorderColor, 0x00754A3A},
}};

} // namespace

void ApplyTitleBarColors(HWND window)
{
    for (const WindowAttribute& attribute : kTitleBarAttributes) {
        // Ignoring the result lets the loop go on past a refused attribute.
        DwmSetWindowAttribute(window, attribute.id, &attribute.value, sizeof attribute.value);
    }
}

bool IsColorizationChange(unsigned int message)
{
    return message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

} // namespace tessaly::win
