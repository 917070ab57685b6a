import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The frame of a picture, film or voice message with its name; the media
// player itself is drawn by the media bubbles.
Rectangle {
    id: frame
    objectName: "mediaFrame"

    // "image", "video" or "audio".
    property string kind
    property string fileName

    implicitWidth: 240
    implicitHeight: kind === "audio" ? 48 : 160
    radius: 8
    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#E2E8F0"

    Column {
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 6
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: frame.kind === "video" ? "🎬" : frame.kind === "audio" ? "🎤" : "🖼"
            font.pixelSize: frame.kind === "audio" ? 18 : 32
            visible: frame.kind !== "audio"
        }
        Text {
            objectName: "mediaFileName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: frame.kind === "audio" ? "🎤 " + (frame.fileName || "Tin nhắn thoại") : frame.fileName
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Theme.bodySmall
            color: Theme.textSecondary
        }
    }
}
