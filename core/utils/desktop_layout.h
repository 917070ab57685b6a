#pragma once

namespace tessaly::core {

// The app's desktop layout rule: at least 768 logical pixels wide, or at
// least 600 wide and wider than tall.
constexpr bool usesDesktopLayout(double width, double height)
{
    return width >= 768 || (width >= 600 && width > height);
}

} // namespace tessaly::core
