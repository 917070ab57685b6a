/*
 * Turns a divider's drag distance into a column width, clamped to that column's limits.
 */
#include "features/home/frame/frame_geometry.h"

#include <algorithm>

namespace tessaly::features::home {

double clampToLimits(double width, const ColumnLimits& limits)
{
    return std::clamp(width, limits.minimum, limits.maximum);
}

double draggedRoomListWidth(double width, double horizontalDistance)
{
    // From 590, a drag of +30 makes 620, clamped to 600.
    return clampToLimits(width + horizontalDistance, kRoomListLimits);
}

double draggedRightPaneWidth(double width, double horizontalDistance)
{
    return clampToLimits(width - horizontalDistance, kRightPaneLimits);
}

} // namespace tessaly::features::home
