import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One entry of the settings hub: a tinted icon, the title and subtitle, and
// at the end the optional pills and a chevron.
ItemDelegate {
    id: entry

    property string iconName
    property string title
    property string subtitle
    property color iconColor: Theme.primary
    property color titleColor: Theme.textPrimary
    property color chevronColor: Theme.textTertiary
    property bool showChevron: true
    // Red pills before the chevron, in this order: {text, color} each.
    property var pills: []
    // What stands between the texts and the chevron, such as a switch.
    property alias trailing: trailingSlot.data

    Layout.fillWidth: true
    padding: 14
    background: Rectangle {
        color: entry.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 14
        Rectangle {
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            radius: 10
            color: Qt.rgba(entry.iconColor.r, entry.iconColor.g, entry.iconColor.b, 0.12)
            VeskaIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: entry.iconName
                color: entry.iconColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "hubEntryTitle"
                Layout.fillWidth: true
                text: entry.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: entry.titleColor
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "hubEntrySubtitle"
                Layout.fillWidth: true
                text: entry.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        Repeater {
            model: entry.pills
            delegate: Rectangle {
                required property var modelData
                objectName: "hubEntryPill"
                property string text: modelData.text
                Layout.preferredHeight: 22
                Layout.preferredWidth: pillText.implicitWidth + 16
                radius: 11
                color: modelData.color
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: parent.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                }
            }
        }
        Item {
            id: trailingSlot
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
            visible: children.length > 0
        }
        VeskaIcon {
            visible: entry.showChevron
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            name: "chevron_right"
            color: entry.chevronColor
        }
    }
}
