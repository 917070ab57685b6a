import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The row at the top of the list: loading older history, or the pill that asks for it.
Item {
    id: row
    objectName: "timelineHistoryRow"
    property bool loading: false
    signal loadRequested()
    implicitHeight: 48

    Row {
        anchors.centerIn: parent
        spacing: 8
        visible: row.loading
        BusyIndicator {
            width: 16
            height: 16
            running: row.loading
        }
        Text {
            objectName: "historyLoadingText"
            anchors.verticalCenter: parent.verticalCenter
            text: "Đang tải tin nhắn cũ hơn..."
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
    }
    Rectangle {
        objectName: "historyLoadPill"
        anchors.centerIn: parent
        visible: !row.loading
        width: pillRow.implicitWidth + 24
        height: 30
        radius: 15
        color: Theme.surface
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "schedule"
                color: Theme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tải thêm tin nhắn cũ hơn"
                color: Theme.accentText
                font: Theme.labelMedium
            }
        }
        TapHandler {
            onTapped: row.loadRequested()
        }
    }
}
