#pragma once

namespace tessaly::features::home {

// Widths of the desktop frame's resizable columns, in logical pixels.
struct ColumnLimits {
    double minimum;
    double maximum;
    double initial;
};

inline constexpr ColumnLimits kRoomListLimits{260, 600, 360};
inline constexpr ColumnLimits kRightPaneLimits{280, 650, 380};
// The strip between two columns that the pointer drags.
inline constexpr double kDividerWidth = 5;

double clampToLimits(double width, const ColumnLimits& limits);
// The room list grows as its divider moves right.
double draggedRoomListWidth(double width, double horizontalDistance);
// The right pane sits on the divider's right, so moving right narrows it.
double draggedRightPaneWidth(double width, double horizontalDistance);

} // namespace tessaly::features::home
