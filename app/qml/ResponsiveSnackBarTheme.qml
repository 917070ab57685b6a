import QtQuick
import Tessaly.App

// Floating snack bars below this item are 480 px wide on windows from 900 px.
Item {
    // The theme's own snack-bar width; 0 when the theme sets none.
    property real themeSnackBarWidth: 0
    readonly property real snackBarWidth: AppRoot.snackBarWidth(width, themeSnackBarWidth)
}
