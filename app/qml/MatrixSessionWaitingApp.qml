import QtQuick
import QtQuick.Controls
import Tessaly.App

// Shown only while another window of the app holds the session.
Rectangle {
    objectName: "matrixSessionWaitingApp"
    anchors.fill: parent
    color: palette.window

    SystemPalette { id: palette }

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
            color: palette.windowText
            font.pixelSize: AppRoot.scaleFont(16)
            font.weight: Font.Medium
            text: "Tessaly đang mở ở một cửa sổ khác"
        }

        Text {
            objectName: "waitingBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: palette.windowText
            font.pixelSize: AppRoot.scaleFont(14)
            text: "Đóng cửa sổ kia để tiếp tục tại đây. Phiên và khoá mã hoá được giữ nguyên."
        }
    }
}
