import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A shared location: its title and the line that opens the map.
Rectangle {
    id: card
    objectName: "locationCard"

    property bool own: false
    property string title
    property string coordinatesText
    property url link

    signal linkRequested(url link)

    implicitWidth: 300
    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: own ? (Theme.isDark ? Qt.rgba(1, 1, 1, 0.12) : "#C7DEFF")
               : (Theme.isDark ? "#1E293B" : "#F3F4F6")

    Row {
        id: row
        x: 8
        y: 8
        width: card.width - 16
        spacing: 8
        Rectangle {
            width: 36
            height: 36
            radius: 18
            anchors.verticalCenter: parent.verticalCenter
            color: "#FEE2E2"
            VeskaIcon { anchors.centerIn: parent; width: 20; height: 20; name: "location_on"; color: "#EF4444" }
        }
        Column {
            width: parent.width - 36 - 18 - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "locationTitle"
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: Theme.textPrimary
            }
            Text {
                objectName: "locationDetail"
                width: parent.width
                text: card.coordinatesText.length > 0 ? card.coordinatesText : "Chạm để xem vị trí trên bản đồ"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.underline: true
                color: Theme.accentText
            }
        }
        VeskaIcon { width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter; name: "open_in_new"; color: Theme.textTertiary }
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: card.linkRequested(card.link) }
}
