import QtQuick
import Tessaly.Widgets
import Tessaly.App

// The toast shown by VeskaToast: a dark bubble at the top centre that fades
// and slides in. It keeps the theme's look of the moment it appeared.
Item {
    id: toast
    objectName: "veskaToast"

    property string message
    property string icon
    property bool dark: false
    property real slide: -0.3

    anchors.fill: parent
    Component.onCompleted: dark = Theme.isDark

    NumberAnimation on slide { to: 0; duration: 180; easing.type: Easing.OutCubic }

    SoftShadow {
        anchors.fill: bubble
        radius: bubble.radius
        color: Qt.rgba(0, 0, 0, 0.25)
        offsetY: 4
        blur: 16
        opacity: bubble.opacity
    }

    Rectangle {
        id: bubble
        objectName: "veskaToastBubble"

        readonly property real maxWidth: Math.min(440, toast.width - 32)

        anchors.horizontalCenter: parent.horizontalCenter
        y: 24 + toast.slide * height
        width: Math.min(maxWidth, content.implicitWidth + 36)
        height: content.height + 24
        radius: 24
        color: toast.dark ? "#1E293B" : "#0F172A"
        border.width: 1
        border.color: toast.dark ? Qt.rgba(1, 1, 1, 0.12) : "#334155"

        NumberAnimation on opacity {
            from: 0
            to: 1
            duration: 180
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            VeskaIcon {
                visible: valid
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: toast.icon
                color: "white"
            }
            Text {
                objectName: "veskaToastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, bubble.maxWidth - 36 - (toast.icon.length > 0 ? 26 : 0))
                text: toast.message
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        TapHandler {
            onTapped: VeskaToast.dismiss(toast)
        }
    }
}
