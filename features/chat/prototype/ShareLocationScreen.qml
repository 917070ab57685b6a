import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Asks how to share a location over a sample map. It knows no position:
// the caller sends the device's own one for either choice, or nothing.
PrototypeScreen {
    id: screen
    objectName: "shareLocationScreen"

    title: "Chia sẻ vị trí"

    Rectangle {
        objectName: "shareLocationMap"
        anchors.fill: parent
        color: Theme.isDark ? "#334155" : "#E5E7EB"
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.round(parent.height * 0.18)
            spacing: 6
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                name: "map"
                color: "#9CA3AF"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Bản đồ"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: Theme.textSecondary
            }
        }
        VeskaIcon {
            anchors.centerIn: parent
            width: 48
            height: 48
            name: "location_on"
            color: Theme.primary
        }
    }

    Rectangle {
        id: options
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: choices.implicitHeight + 16
        radius: 20
        color: Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
        ColumnLayout {
            id: choices
            anchors.left: parent.left
            anchors.right: parent.right
            y: 8
            spacing: 0
            LocationChoice {
                objectName: "shareCurrentLocation"
                title: "Vị trí hiện tại"
                subtitle: "123 Đường ABC, Quận 1, TP.HCM"
                glyph: "my_location"
                tint: Theme.primary
                onClicked: screen.finish("current_location")
            }
            Rectangle { Layout.fillWidth: true; Layout.leftMargin: 72; implicitHeight: 1; color: Theme.border }
            LocationChoice {
                objectName: "shareLiveLocation"
                title: "Chia sẻ vị trí trực tiếp"
                subtitle: "Chia sẻ trong 1 giờ"
                glyph: "share_location"
                tint: "#3B82F6"
                onClicked: screen.finish("live_location")
            }
        }
    }

    component LocationChoice: ItemDelegate {
        id: choice
        property string title
        property string subtitle
        property string glyph
        property color tint
        Layout.fillWidth: true
        padding: 12
        background: Rectangle { color: choice.down ? Qt.rgba(choice.tint.r, choice.tint.g, choice.tint.b, 0.08) : "transparent" }
        contentItem: RowLayout {
            spacing: 16
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                color: Qt.rgba(choice.tint.r, choice.tint.g, choice.tint.b, 0.12)
                VeskaIcon { anchors.centerIn: parent; width: 24; height: 24; name: choice.glyph; color: choice.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: choice.title
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: choice.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
        }
    }
}
