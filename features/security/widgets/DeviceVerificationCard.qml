import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One device of the verification list: its icon, name and id; a tap starts its verification.
Rectangle {
    id: card

    // deviceId, displayName, idText, icon and phone, as the list controller gives them.
    required property var device
    signal clicked()

    objectName: "deviceCard_" + device.deviceId
    implicitHeight: row.implicitHeight + 32
    radius: 12
    color: tap.containsMouse ? Qt.alpha(Theme.primary, 0.04) : Theme.surface
    border.color: Theme.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Rectangle {
            readonly property color tint: card.device.phone ? "#2563EB" : "#EA580C"
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 12
            color: Qt.alpha(tint, 0.12)
            VeskaIcon {
                objectName: "deviceCardIcon"
                anchors.centerIn: parent
                width: 26
                height: 26
                name: card.device.icon
                color: parent.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "deviceCardName"
                Layout.fillWidth: true
                text: card.device.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            RowLayout {
                spacing: 6
                Text {
                    text: "ID:"
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Rectangle {
                    implicitWidth: idText.implicitWidth + 12
                    implicitHeight: idText.implicitHeight + 4
                    radius: 4
                    color: "transparent"
                    border.color: Theme.border
                    Text {
                        id: idText
                        objectName: "deviceCardId"
                        anchors.centerIn: parent
                        text: card.device.idText
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: "monospace"
                        font.pixelSize: 12
                    }
                }
            }
        }
        VeskaIcon {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            name: "shield"
            color: Theme.primary
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
