import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The look both birthday banners share: the cake, one line of text and a
// close button; nothing at all while the text is empty.
Rectangle {
    id: strip

    property string text
    property real fontSize: 12
    property string dismissName
    signal activated()
    signal dismissed()

    visible: text !== ""
    implicitHeight: visible ? 36 : 0
    color: Qt.rgba(0xEC / 255, 0x48 / 255, 0x99 / 255, Theme.isDark ? 0.18 : 0.09)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: strip.activated()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8
        Text { text: "🎂"; font.pixelSize: strip.fontSize + 2 }
        Text {
            objectName: strip.objectName + "_text"
            Layout.fillWidth: true
            text: strip.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: strip.fontSize
            font.weight: Font.DemiBold
            color: Theme.isDark ? "white" : "#0F172A"
        }
        ToolButton {
            id: close
            objectName: strip.dismissName
            implicitWidth: 28
            implicitHeight: 28
            PlainToolTip { visible: close.hovered; text: "Ẩn tới hết hôm nay" }
            contentItem: VeskaIcon { name: "close"; width: 16; height: 16; color: Theme.textSecondary }
            onClicked: strip.dismissed()
        }
    }
}
