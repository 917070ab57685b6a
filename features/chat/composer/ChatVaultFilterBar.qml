import QtQuick
import QtQuick.Controls
import Tessaly.App

// The chips that filter the personal cloud room's timeline by kind.
ListView {
    id: bar
    objectName: "chatVaultFilterBar"

    property int selectedIndex: 0
    signal chipSelected(int index)

    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 12
    rightMargin: 12
    clip: true
    model: ["Tất cả", "Ảnh", "File", "Link", "Văn bản"]
    delegate: Button {
        id: chip
        required property string modelData
        required property int index
        readonly property bool selected: index === bar.selectedIndex
        objectName: "chatVaultChip_" + index
        y: (bar.height - height) / 2
        text: modelData
        font.bold: selected
        highlighted: selected
        flat: !selected
        onClicked: bar.chipSelected(index)
        leftPadding: 14
        rightPadding: 14
        // The style's own colours are dark on dark in the dark theme.
        contentItem: Text {
            text: chip.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.selected ? "white" : Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: chip.selected
        }
        background: Rectangle {
            implicitHeight: 32
            radius: height / 2
            color: chip.selected ? Theme.primary : (Theme.isDark ? "#1E293B" : "#F1F5F9")
            border.color: chip.selected ? Theme.primary : Theme.border
        }
    }
}
