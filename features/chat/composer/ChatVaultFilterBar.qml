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
    }
}
