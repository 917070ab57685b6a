import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The AI overview: a sparkle heading over its text, and on another user's
// wall the button that suggests openers.
Rectangle {
    id: box

    property string title
    property string text
    property bool showsOpeners: false
    property string openersIcon: "auto_awesome"

    signal openersRequested()

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(0.49, 0.23, 0.93, Theme.isDark ? 0.18 : 0.07)
    border.color: Qt.rgba(0.49, 0.23, 0.93, 0.25)

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Row {
            spacing: 6
            VeskaIcon { width: 18; height: 18; name: "auto_awesome"; color: "#7C3AED" }
            Text {
                text: box.title
                textFormat: Text.PlainText
                color: "#7C3AED"
                font.pixelSize: 12
                font.bold: true
            }
        }
        Text {
            objectName: "wallOverviewText"
            width: parent.width
            text: box.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: 13
            lineHeight: 1.3
        }
        WallButton {
            objectName: "wallSuggestOpeners"
            visible: box.showsOpeners
            width: parent.width
            iconName: box.openersIcon
            accent: "#7C3AED"
            text: "Gợi ý câu mở lời bắt chuyện"
            onClicked: box.openersRequested()
        }
    }
}
