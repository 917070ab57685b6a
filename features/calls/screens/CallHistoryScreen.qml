import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Calls

// The calls of one direct chat at a time, from its loaded timeline: pick a
// room, then its call history panel, with calling the peer again.
Rectangle {
    id: screen
    objectName: "callHistoryScreen"

    readonly property CallHistoryScreenController controller: controller

    // A card's call back: asked first, checked again after the answer.
    function callAgain(rowId) {
        const kind = calls.callAgainKind(rowId, false)
        const target = controller.callAgainTarget(controller.shownRoomId)
        if (kind < 0 || target.roomId === undefined)
            return
        confirm.video = kind === 1
        confirm.target = target
        confirm.open()
    }
    function placeCall(video, asked) {
        const target = controller.confirmedTarget(asked)
        if (target.roomId === undefined)
            return
        target.isVideo = video
        RootNavigator.push(screen, Qt.resolvedUrl("OutgoingCallScreen.qml"), target)
    }

    color: Theme.background

    CallHistoryScreenController {
        id: controller
    }
    RoomCallsController {
        id: calls
        roomId: controller.shownRoomId
        Component.onCompleted: followHistory(true)
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Lịch sử cuộc gọi"
    }
    ColumnLayout {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 12

        Text {
            objectName: "callHistoryScreenNote"
            Layout.fillWidth: true
            text: "Chọn phòng để xem sự kiện Matrix đã tải; không quét lịch sử tất cả phòng."
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        ListView {
            objectName: "callHistoryRooms"
            visible: controller.shownRoomId === ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: controller.directRooms
            delegate: ItemDelegate {
                required property var modelData
                objectName: "callHistoryRoom_" + modelData.roomId
                width: ListView.view.width
                onClicked: controller.selectedRoomId = modelData.roomId
                contentItem: RowLayout {
                    spacing: 12
                    VeskaIcon {
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                        name: "chat_bubble_outline"
                        color: Theme.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font: Theme.bodyLarge
                    }
                }
            }
        }
        RowLayout {
            visible: controller.shownRoomId !== ""
            Layout.fillWidth: true
            Text {
                objectName: "callHistoryRoomName"
                Layout.fillWidth: true
                text: controller.shownRoomName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
            Button {
                objectName: "callHistoryChangeRoom"
                flat: true
                text: "Đổi phòng"
                onClicked: controller.selectedRoomId = ""
            }
        }
        CallHistoryPanel {
            objectName: "callHistoryPanel"
            visible: controller.shownRoomId !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            calls: calls
            onCallAgainRequested: rowId => screen.callAgain(rowId)
        }
    }

    RoomConfirmDialog {
        id: confirm
        objectName: "callAgainConfirm"
        property bool video: false
        property var target: ({})
        title: video ? "Gọi lại bằng video?" : "Gọi lại bằng thoại?"
        text: "Gọi cho " + (target.calleeName || "") + "?"
        confirmText: "Gọi lại"
        destructive: false
        onConfirmed: screen.placeCall(video, target)
    }
}
