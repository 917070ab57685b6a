import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// "Lịch sử đăng nhập": fixed sample rows; the account's real sessions are
// managed on the session page.
Item {
    id: screen
    objectName: "loginHistoryScreen"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Lịch sử đăng nhập"
    }

    ListView {
        objectName: "loginHistoryList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: parent.width - 32
        x: 16
        spacing: 12
        model: [
            {current: true, when: "Đang hoạt động"},
            {current: false, when: "Đăng nhập: 18/12/2025 10:30"},
            {current: false, when: "Đăng nhập: 18/12/2025 10:30"}
        ]
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "loginHistoryRow" + index
            width: ListView.view.width
            height: 76
            radius: 14
            color: modelData.current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : Theme.surface
            border.color: modelData.current ? Theme.primary : Theme.border
            border.width: modelData.current ? 2 : 1
            RowLayout {
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14
                VeskaIcon {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    name: "phone_iphone"
                    color: row.modelData.current ? Theme.primary : Theme.textSecondary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: "iPhone 13 Pro Max"
                        color: row.modelData.current ? Theme.accentText : Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Ho Chi Minh City, Vietnam"
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    Text {
                        Layout.fillWidth: true
                        objectName: "loginHistoryWhen"
                        text: row.modelData.when
                        textFormat: Text.PlainText
                        color: row.modelData.current ? Theme.accentText : Theme.textSecondary
                        font: Theme.bodySmall
                    }
                }
                ToolButton {
                    objectName: "loginHistoryLogout"
                    visible: !row.modelData.current
                    contentItem: VeskaIcon { name: "logout"; color: Theme.error }
                }
            }
        }
    }
}
