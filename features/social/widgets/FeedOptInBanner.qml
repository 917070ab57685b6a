import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The invitation to join the company feed, until it is joined or put off.
Rectangle {
    id: banner

    required property FeedScreenController controller

    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: Theme.isDark ? "#1E293B" : "#EFF6FF"
    border.color: Theme.isDark ? "#334155" : "#BFDBFE"

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Theme.primary
                VeskaIcon { anchors.centerIn: parent; width: 22; height: 22; name: "business_center"; color: "white" }
            }
            Column {
                width: parent.width - 40 - 12 - close.width - 12
                spacing: 4
                Text {
                    objectName: "optInTitle"
                    width: parent.width
                    text: "Bảng tin Nội bộ Orvex"
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "optInText"
                    width: parent.width
                    text: "Cập nhật tin tức, hoạt động và sự kiện nội bộ mới nhất của Orvex"
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            ToolButton {
                id: close
                objectName: "optInClose"
                PlainToolTip { visible: parent.hovered; text: "Bỏ qua" }
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                onClicked: banner.controller.dismissOptInBanner()
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "optInLater"
                flat: true
                text: "Để sau"
                font.family: Theme.fontFamily
                onClicked: banner.controller.dismissOptInBanner()
            }
            Button {
                objectName: "optInJoin"
                text: "Tham gia Bảng tin"
                highlighted: true
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/group_add.svg"
                font.family: Theme.fontFamily
                onClicked: banner.controller.joinCompanyFeed(true)
            }
        }
    }
}
