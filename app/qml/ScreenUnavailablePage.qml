import QtQuick
import Tessaly.App

// Stands in for a screen that is not built yet. It receives what the route
// resolved for that screen, so the screen can take its place later.
Rectangle {
    id: page
    objectName: "screenUnavailablePage"
    color: Theme.background

    property string routeName
    property string routePath
    property string screen
    property var parameters: ({})
    property bool rail: false
    property var railSection
    // Where the screen's feature module could not be loaded, that is said instead.
    readonly property string loadFailure: ScreenLoadFailures.textFor(page.screen)

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 8

        Text {
            objectName: "screenUnavailableText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font: Theme.bodyLarge
            text: page.loadFailure !== "" ? page.loadFailure : "Màn hình này chưa có trong phiên bản hiện tại."
            textFormat: Text.PlainText
        }

        Text {
            objectName: "screenUnavailableRoute"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textTertiary
            font: Theme.labelSmall
            text: page.routeName !== "" ? page.routeName : page.routePath
            textFormat: Text.PlainText
        }
    }
}
