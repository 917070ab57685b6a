import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets

// What the call runs over, for the user's information: a bottom sheet
// without actions. The call time is the one of the moment it opened.
Popup {
    id: sheet

    property string peerName
    property string callTime

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    width: parent ? parent.width : 0
    y: parent ? parent.height - height : 0
    padding: 20
    topPadding: 12
    background: Rectangle {
        color: "#1E293B"
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    component InfoEntry: RowLayout {
        id: entry
        property string iconName
        property string title
        property string detail
        property string detailName
        Layout.fillWidth: true
        spacing: 16
        VeskaIcon {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            name: entry.iconName
            color: "#60A5FA"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: entry.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
            }
            Text {
                objectName: entry.detailName
                Layout.fillWidth: true
                text: entry.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 13
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 16
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.3)
        }
        Text {
            objectName: "callOptionsTitle"
            Layout.fillWidth: true
            text: "Tùy chọn cuộc gọi với " + sheet.peerName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        InfoEntry {
            iconName: "shield"
            title: "Bảo mật cuộc gọi"
            detail: "Mã hóa đầu-cuối P2P DTLS-SRTP trực tiếp"
        }
        InfoEntry {
            iconName: "speed"
            title: "Đường truyền"
            detail: "Thời gian đàm thoại: " + sheet.callTime + " • WebRTC P2P"
            detailName: "callOptionsLink"
        }
    }
}
