import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One labelled row of the contact summary; an unset value reads "Chưa cập nhật" in italic.
RowLayout {
    id: tile

    property string iconName
    property string label
    property string value
    property bool placeholder: value === "" || value === "Chưa cập nhật"
    property color accent: Theme.primary
    default property alias trailing: trailingSlot.data

    spacing: 12

    Rectangle {
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
        radius: 8
        color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.12)
        VeskaIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: tile.iconName
            color: tile.accent
        }
    }
    Text {
        Layout.preferredWidth: 132
        text: tile.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Text {
        objectName: "contactItemValue"
        Layout.fillWidth: true
        text: tile.placeholder ? "Chưa cập nhật" : tile.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: tile.placeholder ? Theme.textTertiary : Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.italic: tile.placeholder
        font.weight: tile.placeholder ? Font.Normal : Font.DemiBold
    }
    Item {
        id: trailingSlot
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
