import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Picks the rooms a message goes on to and forwards it to each of them.
// Opened without a message of a known room, it says so and sends nothing.
// Its route: "/forward-message/" + the event id + "?roomId=" + the room id.
Rectangle {
    id: screen
    objectName: "forwardMessageScreen"

    // The room the message comes from, and its event id.
    property string sourceRoomId
    property string messageId
    // ForwardMessageController, or a test's own.
    property var controller: ownController
    // Shown over another view instead of by its route: its host closes it.
    property bool hosted: false

    signal closeRequested()

    function close() {
        if (hosted)
            closeRequested()
        else if (AppRouter.canPop())
            AppRouter.pop()
    }

    color: Theme.background

    ForwardMessageController {
        id: ownController
        sourceRoomId: screen.sourceRoomId
        messageId: screen.messageId
    }
    Connections {
        target: screen.controller
        function onForwarded(succeeded) {
            VeskaToast.show(screen, succeeded === 0 ? "Không thể chuyển tiếp tin nhắn"
                                                    : "Đã chuyển tiếp tới " + succeeded + " cuộc trò chuyện")
            screen.close()
        }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 600)
        spacing: 8

        VeskaAppBar {
            Layout.fillWidth: true
            title: "Chuyển tiếp tin nhắn"
            BusyIndicator {
                objectName: "forwardSending"
                visible: screen.controller.sending
                running: visible
                width: 24
                height: 24
            }
            ToolButton {
                objectName: "forwardSend"
                visible: !screen.controller.sending && screen.controller.hasMessage
                enabled: screen.controller.selectedCount > 0
                text: "Gửi (" + screen.controller.selectedCount + ")"
                palette.buttonText: enabled ? Theme.accentText : Theme.textSecondary
                onClicked: screen.controller.send()
            }
        }

        ColumnLayout {
            objectName: "forwardNoMessage"
            visible: !screen.controller.hasMessage
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 32
            spacing: 8
            Item { Layout.fillHeight: true }
            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 44
                implicitHeight: 44
                name: "error_outline"
                color: Theme.textTertiary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Không tìm thấy tin nhắn để chuyển tiếp"
                color: Theme.textPrimary
                font: Theme.titleSmall
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Hãy mở tin nhắn trong cuộc trò chuyện và chọn Chuyển tiếp."
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
            Item { Layout.fillHeight: true }
        }

        TextField {
            id: search
            objectName: "forwardScreenSearch"
            visible: screen.controller.hasMessage
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            focus: true
            placeholderText: "Tìm kiếm cuộc trò chuyện..."
            leftPadding: 32
            onTextChanged: screen.controller.searchText = text
            Component.onCompleted: if (visible) forceActiveFocus()
            VeskaIcon {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 18
                implicitHeight: 18
                name: "search"
                color: Theme.textSecondary
            }
        }
        Item {
            visible: screen.controller.hasMessage
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                textFormat: Text.PlainText
                objectName: "forwardScreenEmpty"
                anchors.centerIn: parent
                visible: screen.controller.rows.length === 0
                text: screen.controller.searchText.trim() !== "" ? "Không tìm thấy cuộc trò chuyện phù hợp"
                                                                 : "Chưa có cuộc trò chuyện nào"
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            ListView {
                objectName: "forwardScreenList"
                anchors.fill: parent
                clip: true
                model: screen.controller.rows
                delegate: ChatItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "forwardRoom_" + index
                    width: ListView.view.width
                    onClicked: screen.controller.toggle(modelData.roomId)
                    contentItem: RowLayout {
                        spacing: 12
                        VeskaAvatar { size: 40; avatarUrl: row.modelData.avatarUrl; name: row.modelData.name }
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.textPrimary
                            font: Theme.bodyMedium
                        }
                        CheckBox {
                            objectName: "forwardRoomCheck"
                            checked: row.modelData.selected
                            onToggled: screen.controller.setSelected(row.modelData.roomId, checked)
                        }
                    }
                }
            }
        }
    }
}
