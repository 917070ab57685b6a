import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One call of the room's call history: kind and direction, outcome with the
// length of an answered call, the time, and a call back of the same kind.
// Outgoing calls stand on the right.
Item {
    id: root
    objectName: "callHistoryCard"

    // callHistoryCardData: title, detail, time, kind, missed, outgoing.
    property var call: ({})
    // Whether the host offers a call back; none for a call of unknown kind.
    property bool canCallBack: false
    readonly property bool callBackShown: canCallBack && call.kind !== undefined && call.kind !== "unknown"
    // Room for the texts in a card of at most 360.
    readonly property real textRoom: Math.min(width, 360) - 24 - 46 - (callBackShown ? 46 : 0)

    signal callBack()

    implicitHeight: card.height + 8

    Rectangle {
        id: card
        x: root.call.outgoing ? root.width - width : 0
        y: 4
        width: Math.min(root.width, 360, line.implicitWidth + 24)
        height: line.implicitHeight + 20
        radius: 14
        color: Theme.surface
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : "#E2E8F0"

        Row {
            id: line
            x: 12
            y: 10
            spacing: 10
            Rectangle {
                width: 36
                height: 36
                radius: 18
                anchors.verticalCenter: parent.verticalCenter
                readonly property color tint: root.call.missed ? Theme.error : Theme.primary
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                VeskaIcon {
                    objectName: "callHistoryIcon"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: root.call.kind === "video" ? "videocam" : "phone"
                    color: parent.tint
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "callHistoryTitle"
                    width: Math.min(implicitWidth, root.textRoom)
                    text: root.call.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "callHistoryDetail"
                    width: Math.min(implicitWidth, root.textRoom)
                    text: root.call.detail || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: root.call.missed ? Theme.error : Theme.textSecondary
                }
                Text {
                    objectName: "callHistoryTime"
                    text: root.call.time || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.textTertiary
                }
            }
            ToolButton {
                objectName: "callHistoryCallBack"
                visible: root.callBackShown
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.text: "Gọi lại"
                Accessible.name: "Gọi lại"
                contentItem: VeskaIcon {
                    implicitWidth: 20
                    implicitHeight: 20
                    name: root.call.kind === "video" ? "videocam_outlined" : "phone_outlined"
                    color: Theme.primary
                }
                onClicked: root.callBack()
            }
        }
    }
}
