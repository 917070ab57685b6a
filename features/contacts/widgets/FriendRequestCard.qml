import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One friend request: the other party, what the request says and when it
// came; a received one can be accepted or rejected.
ItemDelegate {
    id: card

    property string name
    property string avatarUrl
    property string message
    property string timeText
    property bool received
    signal acceptRequested()
    signal rejectRequested()

    implicitHeight: Math.max(76, content.implicitHeight + 24)

    contentItem: RowLayout {
        id: content
        spacing: 12
        VeskaAvatar {
            Layout.alignment: Qt.AlignTop
            size: 48
            avatarUrl: card.avatarUrl
            name: card.name
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "requestName"
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "requestMessage"
                Layout.fillWidth: true
                text: card.received ? card.message : "Đang chờ phản hồi"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: card.received ? Theme.textSecondary : "#F59E0B"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                objectName: "requestTime"
                Layout.fillWidth: true
                text: card.timeText
                textFormat: Text.PlainText
                color: Theme.textTertiary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        ToolButton {
            objectName: "requestAccept"
            visible: card.received
            PlainToolTip { visible: parent.hovered; text: "Chấp nhận" }
            contentItem: VeskaIcon { name: "check_circle"; color: "#22C55E" }
            onClicked: card.acceptRequested()
        }
        ToolButton {
            objectName: "requestReject"
            visible: card.received
            PlainToolTip { visible: parent.hovered; text: "Từ chối" }
            contentItem: VeskaIcon { name: "cancel"; color: Theme.error }
            onClicked: card.rejectRequested()
        }
    }
}
