import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// Every preset of the catalogue as a miniature card; one tap applies it
// with its mode and the closest accent. Opens once with the current card
// near the middle.
ListView {
    id: strip
    objectName: "presetStrip"

    required property AppearanceSettingsController controller

    Layout.fillWidth: true
    Layout.preferredHeight: 135
    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    model: controller.presets

    function revealSelected() {
        if (!visible)
            return
        contentX = originX + controller.revealOffset(width, Math.max(0, contentWidth - width))
    }
    Component.onCompleted: Qt.callLater(revealSelected)

    delegate: Item {
        id: cell
        required property var modelData
        readonly property bool current: modelData.id === strip.controller.presetId
        objectName: "presetCard_" + modelData.id
        width: 105
        height: 135

        SoftShadow {
            visible: cell.current
            anchors.fill: frame
            radius: frame.radius
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
            blur: 12
        }
        Rectangle {
            id: frame
            anchors.fill: parent
            anchors.margins: 3
            radius: 14
            clip: true
            color: cell.modelData.background
            border.width: cell.current ? 3 : 1
            border.color: cell.current ? Theme.primary : Qt.rgba(0.5, 0.5, 0.5, 0.3)

            AppearanceBand {
                x: frame.border.width
                y: frame.border.width
                width: parent.width - 2 * frame.border.width
                height: 22
                radius: frame.radius - frame.border.width
                from: cell.modelData.gradientFrom
                to: cell.modelData.gradientTo
            }
            Rectangle {
                x: 8
                y: 34
                width: 44
                height: 12
                radius: 6
                color: cell.modelData.surface
            }
            Rectangle {
                x: parent.width - width - 8
                y: 54
                width: 38
                height: 12
                radius: 6
                color: cell.modelData.primary
            }
            AppearanceBand {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: frame.border.width
                x: frame.border.width
                width: parent.width - 2 * frame.border.width
                height: 34
                radius: frame.radius - frame.border.width
                atTop: false
                from: cell.modelData.surface
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    spacing: 2
                    Text {
                        objectName: "presetCardName"
                        Layout.fillWidth: true
                        text: cell.modelData.emoji + " " + cell.modelData.nameVi
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: cell.modelData.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.bold: cell.current
                    }
                    VeskaIcon {
                        visible: cell.current
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        name: "check_circle"
                        color: Theme.primary
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: strip.controller.applyPreset(cell.modelData.id)
            }
        }
    }
}
