import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// "Thiết lập Widget": a static preview of home-screen shortcut tiles; "Thêm"
// creates none.
Item {
    id: screen
    objectName: "widgetSetupScreen"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Thiết lập Widget"
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                radius: 18
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 6
                    VeskaIcon {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        name: "dynamic_feed"
                        color: Theme.primary
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Xem trước Widget"
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Thêm vào màn hình chính"
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                }
            }

            Text {
                Layout.topMargin: 8
                text: "Widget có sẵn"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }

            Repeater {
                objectName: "widgetOptions"
                model: [
                    {icon: "chat_bubble", title: "Chat nhanh",
                     description: "Truy cập nhanh các cuộc trò chuyện gần đây"},
                    {icon: "notifications_active", title: "Thông báo", description: "Hiển thị thông báo mới nhất"},
                    {icon: "auto_awesome", title: "AI Assistant", description: "Truy cập nhanh trợ lý AI"},
                    {icon: "phone", title: "Cuộc gọi", description: "Gọi nhanh cho bạn bè"}
                ]
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    required property int index
                    objectName: "widgetOption" + index
                    Layout.fillWidth: true
                    implicitHeight: 76
                    radius: 14
                    color: Theme.surface
                    border.color: Theme.border
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 14
                        Rectangle {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            radius: 12
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                            VeskaIcon {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                name: option.modelData.icon
                                color: Theme.primary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "widgetOptionTitle"
                                text: option.modelData.title
                                textFormat: Text.PlainText
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.bold: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: option.modelData.description
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                            }
                        }
                        Button {
                            text: "Thêm"
                        }
                    }
                }
            }
        }
    }
}
