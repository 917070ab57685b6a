import QtQuick
import QtQuick.Controls
import Tessaly.App

// The app's root view: the app-wide wrappers around the root navigator,
// outermost first. They are created once and stay while pages change. The
// root itself is the focus traversal group of every page.
FocusScope {
    id: root
    objectName: "veskaApp"
    anchors.fill: parent

    // The presets apply here, whatever the root shown before chose.
    Binding {
        target: Theme
        property: "usePresets"
        value: true
    }

    Rectangle {
        objectName: "rootBackground"
        anchors.fill: parent
        color: Theme.background
    }

    AppEscapeFallback {
        id: escapeFallback
        objectName: "escapeFallback"
        anchors.fill: parent
        navigator: rootNavigator

        AppBadgeSynchronizer {
            objectName: "badgeSynchronizer"
        }

        ResponsiveSnackBarTheme {
            id: snackBarTheme
            objectName: "snackBarTheme"
            anchors.fill: parent

            StackView {
                id: rootNavigator
                objectName: "rootNavigator"
                anchors.fill: parent
                focus: true
                // Until routes exist the navigator shows an empty page.
                initialItem: Item {}
            }
        }
    }
}
