import QtQuick
import Tessaly.App

// The page of a location no route shows.
Rectangle {
    id: page
    objectName: "routeErrorPage"
    color: Theme.background

    property string message

    Text {
        objectName: "routeErrorText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        elide: Text.ElideRight
        color: Theme.textPrimary
        font: Theme.bodyMedium
        text: page.message
        textFormat: Text.PlainText
    }
}
