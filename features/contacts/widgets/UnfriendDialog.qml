import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Asks before a friendship ends; anything but the red button answers no.
Popup {
    id: dialog

    property var friendRow: ({})
    signal confirmed(string matrixId)

    function ask(row) {
        friendRow = row
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 400) : 0
    modal: true
    padding: 24
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: Theme.background
    }

    contentItem: ColumnLayout {
        spacing: 16
        Text {
            objectName: "unfriendTitle"
            Layout.fillWidth: true
            text: "Hủy kết nối bạn bè?"
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            objectName: "unfriendText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Bạn có chắc chắn muốn hủy kết nối với " + (dialog.friendRow.displayName || "") + "?"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "unfriendCancel"
                flat: true
                text: "Hủy"
                onClicked: dialog.close()
            }
            Button {
                objectName: "unfriendConfirm"
                flat: true
                text: "Hủy kết nối"
                palette.buttonText: Theme.error
                onClicked: {
                    const matrixId = dialog.friendRow.matrixId
                    dialog.close()
                    dialog.confirmed(matrixId)
                }
            }
        }
    }
}
