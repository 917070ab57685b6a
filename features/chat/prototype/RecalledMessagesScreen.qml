import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A fixed mock-up of a chat's recalled messages: ten sample cards with
// bundled sample avatars. It reads and changes nothing.
PrototypeScreen {
    id: screen
    objectName: "recalledMessagesScreen"

    title: "Tin nhắn đã thu hồi"

    ListView {
        objectName: "recalledList"
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        clip: true
        model: 10
        delegate: Rectangle {
            id: card
            required property int index
            objectName: "recalledCard_" + index
            width: ListView.view.width
            implicitHeight: column.implicitHeight + 24
            radius: 12
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                id: column
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                RowLayout {
                    spacing: 12
                    ClippedImage {
                        objectName: "recalledAvatar"
                        implicitWidth: 60
                        implicitHeight: 60
                        radius: 30
                        source: ":/qt/qml/Tessaly/Chat/prototype/samples/photo_" + (card.index % 8) + ".png"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "recalledSender"
                            text: "Người gửi " + (card.index + 1)
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.titleSmall
                        }
                        Text {
                            objectName: "recalledTime"
                            text: (10 - card.index) + " phút trước"
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                            font: Theme.bodySmall
                        }
                    }
                    Rectangle {
                        radius: 10
                        implicitWidth: chip.implicitWidth + 14
                        implicitHeight: chip.implicitHeight + 6
                        color: Qt.rgba(0.98, 0.57, 0.24, 0.18)
                        Text { id: chip; anchors.centerIn: parent; text: "Đã thu hồi"; color: Theme.isDark ? "#FB923C" : "#C2410C"; font: Theme.labelSmall }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: recalled.implicitHeight + 16
                    radius: 8
                    color: Theme.border
                    RowLayout {
                        id: recalled
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        VeskaIcon { implicitWidth: 16; implicitHeight: 16; name: "block"; color: Theme.textSecondary }
                        Text {
                            text: "Tin nhắn này đã bị thu hồi"
                            font.italic: true
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.textSecondary
                        }
                    }
                }
                Text {
                    objectName: "recalledOriginal"
                    visible: card.index % 3 === 0
                    text: "Nội dung gốc: \"Đây là tin nhắn mẫu...\""
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }
        }
    }
}
