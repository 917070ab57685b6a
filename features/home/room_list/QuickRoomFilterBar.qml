import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home

// The row of quick filter chips with their counts; a mouse wheel scrolls it sideways.
Item {
    id: bar

    property string currentFilter: "all"
    property int unreadCount: 0
    property int inviteCount: 0

    signal changed(string filter)

    implicitHeight: 40

    // A wheel step: the horizontal amount, else the vertical one; clamped to the ends.
    function scrollBy(amount) {
        if (amount === 0)
            return
        const end = Math.max(0, chips.contentWidth + chips.leftMargin + chips.rightMargin - chips.width)
        const next = Math.max(-chips.leftMargin, Math.min(chips.contentX + amount, end - chips.leftMargin))
        if (next !== chips.contentX)
            chips.contentX = next
    }

    ListView {
        id: chips
        objectName: "quick_room_filter_bar"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: null
        model: QuickRoomFilterChoices.barChips(bar.currentFilter, bar.unreadCount, bar.inviteCount, L10n.languageCode)
        delegate: Rectangle {
            id: chip
            required property var modelData
            readonly property bool selected: modelData.filter === bar.currentFilter
            readonly property color accent: modelData.amber ? "#F59E0B" : Theme.primary
            objectName: "quick_room_filter_" + modelData.filter
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            height: 30
            width: label.implicitWidth + 24
            radius: 15
            color: selected ? Qt.rgba(accent.r, accent.g, accent.b, Theme.isDark ? 0.18 : 0.10)
                 : modelData.amber ? (Theme.isDark ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.12) : "#FEF3C7")
                 : "transparent"
            border.width: selected || modelData.amber ? 1 : 0
            border.color: Qt.rgba(accent.r, accent.g, accent.b, Theme.isDark ? 0.45 : 0.35)
            Behavior on color { ColorAnimation { duration: 150 } }
            Accessible.role: Accessible.Button
            Accessible.name: modelData.text
            Accessible.checked: selected

            Text {
                id: label
                objectName: "chipText"
                anchors.centerIn: parent
                text: chip.modelData.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: chip.selected || chip.modelData.amber ? Font.DemiBold : Font.Medium
                color: chip.selected ? (Theme.isDark ? "#93C5FD" : chip.accent)
                     : chip.modelData.amber ? "#D97706" : Theme.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: bar.changed(chip.modelData.filter)
            }
        }
    }

    WheelHandler {
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
            bar.scrollBy(-delta / 2)
        }
    }
}
