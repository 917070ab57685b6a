import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The bottom sheet of the joined rooms with a search; opened by
// showAIRoomPicker. It opens at 70 % of the window and its handle drags it
// up to 95 %.
Popup {
    id: sheet
    objectName: "aiRoomPickerSheet"

    required property AIRoomPickerController controller
    property real share: 0.7

    modal: true
    focus: true
    width: parent ? parent.width : 0
    height: parent ? parent.height * share : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 8
    background: Rectangle { color: Theme.surface; radius: 16 }
    Component.onCompleted: open()
    onClosed: controller.dismiss()
    Component.onDestruction: controller.dismiss()

    contentItem: ColumnLayout {
        spacing: 8

        Rectangle {
            objectName: "aiRoomPickerHandle"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startShare: sheet.share
                onActiveChanged: if (active) startShare = sheet.share
                onTranslationChanged: {
                    const wanted = startShare - translation.y / Math.max(1, sheet.parent.height)
                    sheet.share = Math.max(0.7, Math.min(0.95, wanted))
                }
            }
        }
        Text {
            objectName: "aiRoomPickerTitle"
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.fillWidth: true
            text: sheet.controller.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: Theme.textPrimary
        }
        TextField {
            id: search
            objectName: "aiRoomPickerSearch"
            PlainPlaceholder { field: search }
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.fillWidth: true
            leftPadding: 36
            placeholderText: "Tìm cuộc trò chuyện..."
            placeholderTextColor: Theme.textTertiary
            color: Theme.textPrimary
            font.pixelSize: 14
            onTextChanged: sheet.controller.query = text
            VeskaIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 18
                implicitHeight: 18
                name: "search"
                color: Theme.textSecondary
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                objectName: "aiRoomPickerEmpty"
                anchors.centerIn: parent
                visible: rooms.count === 0
                text: "Không có cuộc trò chuyện phù hợp"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.textSecondary
            }
            ListView {
                id: rooms
                objectName: "aiRoomPickerList"
                anchors.fill: parent
                clip: true
                visible: count > 0
                model: sheet.controller.rows
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "aiRoomPickerRow_" + modelData.roomId
                    width: ListView.view.width
                    height: 56
                    // The style's own row is the light palette's base, unreadable on the dark theme.
                    background: Rectangle { color: row.down || row.hovered ? Theme.accentSurface : "transparent" }
                    onClicked: {
                        sheet.controller.pick(index)
                        sheet.close()
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        VeskaAvatar {
                            avatarUrl: row.modelData.avatarUrl
                            name: row.modelData.name
                            size: 40
                        }
                        Text {
                            objectName: "aiRoomPickerRowName"
                            Layout.fillWidth: true
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            color: Theme.textPrimary
                        }
                        VeskaIcon {
                            objectName: "aiRoomPickerRowLock"
                            visible: row.modelData.encrypted
                            implicitWidth: 14
                            implicitHeight: 14
                            name: "lock"
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
}
