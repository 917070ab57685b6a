import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The reaction chips under a bubble, in the order they were first given: a
// tap adds or takes back the user's own, a long press lists who reacted.
Flow {
    id: chips
    objectName: "reactionChips"

    // Maps of key, count, mine, heart, names and tooltip.
    property var reactions: []
    // Under an own bubble the chips line up from the right, still in their order.
    property bool alignRight: false

    signal toggled(string key)
    signal usersRequested()

    visible: reactions.length > 0
    spacing: 5
    layoutDirection: alignRight ? Qt.RightToLeft : Qt.LeftToRight

    Repeater {
        model: chips.alignRight ? chips.reactions.slice().reverse() : chips.reactions
        Rectangle {
            id: chip
            required property var modelData
            required property int index
            readonly property bool mine: modelData.mine
            readonly property bool heart: modelData.heart
            readonly property color accent: heart ? "#EF4444" : Theme.primary

            objectName: "reactionChip_" + (chips.alignRight ? chips.reactions.length - 1 - index : index)
            implicitWidth: chipRow.implicitWidth + 16
            implicitHeight: 28
            radius: 14
            color: mine ? Qt.rgba(accent.r, accent.g, accent.b, heart ? 0.15 : 0.2)
                        : (Theme.isDark ? "#1E293B" : "white")
            border.width: mine ? 1.5 : 1
            border.color: mine ? accent
                        : heart ? "#FECACA"
                        : (Theme.isDark ? Qt.rgba(1, 1, 1, 0.24) : "#E2E8F0")

            HoverTip {
                shown: hover.hovered
                text: modelData.tooltip
                delay: 150
                timeout: 3000
            }

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 3
                VeskaIcon {
                    objectName: "reactionHeart"
                    visible: chip.heart
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    name: "favorite"
                    color: "#EF4444"
                }
                Text {
                    objectName: "reactionKey"
                    visible: !chip.heart
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.key
                    textFormat: Text.PlainText
                    font.pointSize: 13
                    font.family: Theme.fontFamily
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "reactionCount"
                    visible: chip.modelData.count > 1
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.count
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 12
                    color: chip.heart ? "#DC2626" : chip.mine ? Theme.accentText : Theme.textSecondary
                }
            }
            HoverHandler { id: hover }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: chips.toggled(chip.modelData.key)
                onLongPressed: chips.usersRequested()
            }
        }
    }
}
