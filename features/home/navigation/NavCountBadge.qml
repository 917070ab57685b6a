import QtQuick

// A red count pill with the text it is given or, for a count of 0
// when asked, a small dot.
Item {
    id: badge

    property int count: 0
    property bool dot: false
    property string text: ""
    property real minSize: 18
    property color borderColor: "#0F172A"

    readonly property bool pillShown: count > 0
    readonly property bool dotShown: count === 0 && dot

    visible: pillShown || dotShown
    width: pillShown ? pill.width : 8
    height: pillShown ? pill.height : 8

    Rectangle {
        id: pill
        objectName: "countBadge"
        visible: badge.pillShown
        color: "#EF4444"
        border.width: 1.5
        border.color: badge.borderColor
        radius: 10
        height: Math.max(badge.minSize, label.implicitHeight + 4)
        width: Math.max(height, label.implicitWidth + 2 * (badge.text.length >= 2 ? 4.5 : 4))
        Text {
            id: label
            objectName: "countBadgeText"
            anchors.centerIn: parent
            text: badge.text
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pixelSize: 10
        }
    }
    Rectangle {
        objectName: "dotBadge"
        visible: badge.dotShown
        width: 8
        height: 8
        radius: 4
        color: "#EF4444"
        border.width: 1.5
        border.color: badge.borderColor
    }
}
