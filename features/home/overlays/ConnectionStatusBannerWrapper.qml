import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// Draws the app and lays a warning strip over its top edge while the sync
// keeps failing. The strip takes no input: taps reach the app beneath it.
Item {
    id: wrapper

    default property alias child: content.data

    ConnectionStatusBannerController {
        id: status
        objectName: "connectionStatusController"
    }

    Item {
        id: content
        objectName: "connectionBannerContent"
        anchors.fill: parent
    }

    Rectangle {
        id: strip
        objectName: "connectionStatusStrip"
        // In the window's overlay layer, above the update prompt and every dialog.
        // Asked of the wrapper: this item is in no window until it has a parent.
        parent: wrapper.Overlay.overlay
        z: 1001
        width: wrapper.width
        height: row.implicitHeight + 12
        y: status.shown ? 0 : -height
        visible: status.shown || y > -height
        color: Theme.isDark ? "#78350F" : "#FEF3C7"

        // The text stays while the strip slides out.
        property string shownText
        Binding on shownText {
            when: status.shown
            value: status.text
            restoreMode: Binding.RestoreNone
        }

        Behavior on y {
            NumberAnimation {
                duration: 280
                easing.type: status.shown ? Easing.OutCubic : Easing.InCubic
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.isDark ? "#D97706" : "#FCD34D"
        }

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            spacing: 8
            readonly property color ink: Theme.isDark ? "#FDE68A" : "#92400E"

            VeskaIcon {
                name: "cloud_off"
                color: row.ink
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "connectionStatusText"
                width: row.width - 16 - 12 - 2 * row.spacing
                text: strip.shownText
                textFormat: Text.PlainText
                color: row.ink
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
            BusyIndicator {
                running: strip.visible
                width: 12
                height: 12
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
