#pragma once

#include <windows.h>

namespace tessaly::win {

// Gives the title bar its fixed dark colours; systems that reject an
// attribute keep their default for it.
void ApplyTitleBarColors(HWND window);

// Whether `message` reports a colourisation change, after which the system
// may repaint the title bar in the accent colour.
bool IsColorizationChange(unsigned int message);

} // namespace tessaly::win
