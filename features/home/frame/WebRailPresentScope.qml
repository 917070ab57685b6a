import QtQuick

// Marks a place where a navigation rail is already shown, so a page
// wrapped below it shows no second one.
Item {
    readonly property bool webRailPresentScope: true
}
