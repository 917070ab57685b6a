import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets

// "Khôi phục", or a spinner with "Đang khôi phục..." while a restore runs.
VeskaButton {
    id: button

    property bool restoring: false
    signal triggered()

    Layout.fillWidth: true
    implicitHeight: 52
    text: restoring ? "Đang khôi phục..." : "Khôi phục"
    pressedAction: restoring ? null : () => button.triggered()

    BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        width: 22
        height: 22
        visible: button.restoring
        running: visible
    }
}
