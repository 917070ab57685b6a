import QtQuick
import QtQuick.Controls
import Tessaly.App

// Shown only while another window of the app holds the session.
Rectangle {
    objectName: "matrixSessionWaitingApp"
    anchors.fill: parent
    color: Theme.background

    // The default light and dark themes, following the system.
    Binding {
        target: Theme
        property: "usePresets"
        value: false
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }

        Text {
            objectName: "waitingTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font: Theme.titleMedium
            text: "Tessaly đang mở ở một cửa sổ khác"
        }

        Text {
            objectName: "waitingBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
            text: "Đóng cửa sổ kia để tiếp tục tại đây. Phiên và khoá mã hoá được giữ nguyên."
        }
    }
}
