import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The notice of new replies in threads of this room.
Rectangle {
    id: pill
    objectName: "threadReplyPill"
    property string label
    signal openRequested()
    signal dismissRequested()
    height: content.implicitHeight + 16
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    Row {
        id: content
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "forum"
            color: Theme.primary
        }
        Text {
            objectName: "threadReplyLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - openButton.width - closeButton.width - 3 * parent.spacing
            text: pill.label
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.pixelSize: 12
        }
        Button {
            id: openButton
            objectName: "threadReplyOpen"
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: "Xem ngay"
            onClicked: pill.openRequested()
        }
        ToolButton {
            id: closeButton
            objectName: "threadReplyDismiss"
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/close.svg"
            ToolTip.visible: hovered
            ToolTip.text: "Ẩn thông báo luồng"
            onClicked: pill.dismissRequested()
        }
    }
}
