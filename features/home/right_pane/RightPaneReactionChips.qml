import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The reactions of a message in the pane: key and count, the user's own in
// the accent colour (red for hearts); a click gives or takes back the key.
Flow {
    id: chips
    objectName: "paneReactionChips"

    property var reactions: []

    signal toggled(string key)

    spacing: 4
    visible: reactions.length > 0
    Repeater {
        model: chips.reactions
        delegate: Rectangle {
            id: chip
            required property var modelData
            readonly property color tone: modelData.heart ? "#EF4444" : Theme.primary
            objectName: "paneReaction_" + modelData.key
            implicitWidth: label.implicitWidth + 14
            implicitHeight: 24
            radius: 12
            color: modelData.mine ? Qt.rgba(tone.r, tone.g, tone.b, 0.15) : (Theme.isDark ? "#1E293B" : "#F1F5F9")
            border.color: modelData.mine ? tone : Theme.border
            Text {
                id: label
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: chip.modelData.key + " " + chip.modelData.count
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: chip.modelData.mine ? chip.tone : Theme.textPrimary
            }
            HoverHandler { id: chipHover }
            PlainToolTip {
                visible: chipHover.hovered
                text: modelData.tooltip
                delay: 150
            }
            TapHandler { onTapped: chips.toggled(chip.modelData.key) }
        }
    }
}
