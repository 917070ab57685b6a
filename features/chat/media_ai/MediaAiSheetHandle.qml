import QtQuick
import Tessaly.App

// The drag handle at the top of a bottom sheet.
Rectangle {
    width: 40
    height: 4
    radius: 2
    color: Theme.border
}
