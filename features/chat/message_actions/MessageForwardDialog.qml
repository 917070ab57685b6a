import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// Picks the one room a message goes on to, searched by name.
MessageDialogFrame {
    id: dialog
    objectName: "forwardDialog"

    required property MessageActionsController controller
    property string eventId
    property string query
    // Read once at opening.
    property var rooms: []
    readonly property var shownRooms: dialog.controller.sharing.matchingRooms(rooms, query)

    function ask(id) {
        if (!controller.allowed(id))
            return
        eventId = id
        query = ""
        search.text = ""
        rooms = controller.sharing.forwardRooms()
        open()
        search.forceActiveFocus()
    }

    title: "Chuyển tiếp tin nhắn"
    preferredWidth: 400
    height: Math.min(parent ? parent.height - 48 : 420, 420 + 120)

    TextField {
        id: search
        objectName: "forwardSearch"
        Layout.fillWidth: true
        placeholderText: "Tìm kiếm cuộc trò chuyện..."
        leftPadding: 30
        onTextChanged: dialog.query = text.trim()
        Text { x: 8; anchors.verticalCenter: parent.verticalCenter; text: "🔍"; color: Theme.textSecondary }
    }
    Text {
        objectName: "forwardEmpty"
        visible: dialog.shownRooms.length === 0
        Layout.fillWidth: true
        Layout.topMargin: 24
        horizontalAlignment: Text.AlignHCenter
        text: "Không tìm thấy cuộc trò chuyện nào"
        color: Theme.textSecondary
    }
    ListView {
        objectName: "forwardList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: 320
        clip: true
        model: dialog.shownRooms
        delegate: ChatItemDelegate {
            id: row
            required property var modelData
            required property int index
            width: ListView.view.width
            contentItem: RowLayout {
                spacing: 10
                VeskaAvatar { size: 38; avatarUrl: row.modelData.avatarUrl; name: row.modelData.name }
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.bodyMedium
                }
                MessageDialogButton {
                    objectName: "forwardSend_" + row.index
                    text: "Gửi"
                    highlighted: true
                    onClicked: {
                        dialog.close()
                        dialog.controller.sharing.forward(dialog.eventId, row.modelData.roomId, row.modelData.name)
                    }
                }
            }
        }
    }

    buttons: [
        MessageDialogButton { objectName: "forwardClose"; text: "Đóng"; onClicked: dialog.close() }
    ]
}
