import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The "Xem thêm" / "Thu gọn" button under a long text cut to its first lines.
AbstractButton {
    id: toggle

    property bool expanded: false
    property color linkColor: Theme.primary
    property string moreText: "Xem thêm"
    property string lessText: "Thu gọn"

    text: expanded ? lessText : moreText
    leftPadding: 6
    rightPadding: 6
    topPadding: 3
    bottomPadding: 3

    background: Rectangle {
        radius: 8
        color: toggle.down ? Qt.rgba(toggle.linkColor.r, toggle.linkColor.g, toggle.linkColor.b, 0.12)
             : toggle.hovered ? Qt.rgba(toggle.linkColor.r, toggle.linkColor.g, toggle.linkColor.b, 0.06)
             : "transparent"
    }
    contentItem: Row {
        spacing: 3
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            name: toggle.expanded ? "expand_less" : "expand_more"
            color: toggle.linkColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.text
            textFormat: Text.PlainText
            color: toggle.linkColor
            font.family: Theme.fontFamily
            // 12.5 px at 96 dpi
            font.pointSize: 12.5 * 0.75
            font.weight: Font.Bold
        }
    }
}
