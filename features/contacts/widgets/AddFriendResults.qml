import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// What a search found, above the found users (the lines of the page's list):
// the progress while it runs, their heading, or the card that connects to the
// typed id when nobody was found.
ColumnLayout {
    id: section

    property bool searching
    property var results: []
    property string directTarget
    property string serverName
    signal chatRequested(string userId)

    spacing: 10

    ColumnLayout {
        objectName: "addFriendSearching"
        visible: section.searching
        Layout.fillWidth: true
        Layout.topMargin: 32
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Đang tìm kiếm người dùng trên hệ thống Matrix..."
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    ColumnLayout {
        objectName: "addFriendDirectConnect"
        visible: !section.searching && section.results.length === 0
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: direct.implicitHeight + 40
            radius: 20
            color: Theme.surface
            border.color: Theme.border
            ColumnLayout {
                id: direct
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 10
                VeskaIcon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    name: "person_add"
                    color: Theme.primary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Kết nối trực tiếp với Matrix ID"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "addFriendDirectTarget"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: section.directTarget
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Bạn có thể gửi lời mời kết bạn và mở phòng trò chuyện trực tiếp đến ID này ngay lập tức."
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                AppButton {
                    objectName: "addFriendDirectStart"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Bắt đầu trò chuyện & Kết bạn"
                    highlighted: true
                    onClicked: section.chatRequested(section.directTarget)
                }
            }
        }
        Text {
            objectName: "addFriendTip"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "💡 Mẹo: Nhập đầy đủ định dạng @tên:máy_chủ (Ví dụ: @nguyenvana:" + section.serverName + ")"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    Text {
        objectName: "addFriendResultsHeading"
        visible: !section.searching && section.results.length > 0
        Layout.fillWidth: true
        text: "Kết quả tìm kiếm (" + section.results.length + ")"
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Bold
    }
}
