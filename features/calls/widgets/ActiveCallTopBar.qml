import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// The band over the active call: back (the call goes on), the call time
// with, for a video call, the peer's name, and the options.
Rectangle {
    id: bar

    property string callTime
    property string peerName
    property bool isVideo: false

    signal backRequested()
    signal optionsRequested()

    implicitHeight: 96
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.6) }
        GradientStop { position: 1; color: "transparent" }
    }

    ToolButton {
        objectName: "activeCallBack"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.top: parent.top
        anchors.topMargin: 16
        Accessible.name: "Quay lại"
        onClicked: bar.backRequested()
        contentItem: VeskaIcon { name: "arrow_back"; color: "white"; implicitWidth: 24; implicitHeight: 24 }
        background: Item {}
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 20
        spacing: 4
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: "#22C55E"
            }
            Text {
                objectName: "activeCallTime"
                text: bar.callTime
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
        }
        Text {
            objectName: "activeCallPeerName"
            visible: bar.isVideo
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.peerName
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 14
        }
    }
    ToolButton {
        objectName: "activeCallOptions"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.top: parent.top
        anchors.topMargin: 16
        Accessible.name: "Tùy chọn"
        onClicked: bar.optionsRequested()
        contentItem: VeskaIcon { name: "more_vert"; color: "white"; implicitWidth: 24; implicitHeight: 24 }
        background: Item {}
    }
}
