import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The six filter chips and, on their right, the sort chip.
Item {
    id: tabs

    required property FeedScreenController controller

    implicitHeight: 40

    ListView {
        objectName: "feedFilterChips"
        anchors.left: parent.left
        anchors.right: sort.left
        anchors.rightMargin: 8
        height: 36
        anchors.verticalCenter: parent.verticalCenter
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: tabs.controller.filters
        delegate: AbstractButton {
            id: chip
            required property var modelData
            readonly property bool selected: modelData.key === tabs.controller.currentFilter
            objectName: "feedFilter_" + modelData.key
            height: 34
            implicitWidth: chipText.implicitWidth + 28
            background: Rectangle {
                radius: height / 2
                color: chip.selected ? Theme.primary : Theme.surface
                border.color: chip.selected ? Theme.primary : Theme.border
            }
            contentItem: Text {
                id: chipText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: chip.modelData.label
                textFormat: Text.PlainText
                color: chip.selected ? "white" : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: chip.selected ? Font.Bold : Font.Normal
            }
            onClicked: tabs.controller.setFilter(modelData.key)
        }
    }
    AbstractButton {
        id: sort
        objectName: "feedSortChip"
        readonly property bool ranked: tabs.controller.sortMode === "RANKED"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 34
        implicitWidth: sortRow.implicitWidth + 24
        background: Rectangle {
            radius: height / 2
            color: sort.ranked ? "#FEF3C7" : Theme.surface
            border.color: sort.ranked ? "#F59E0B" : Theme.border
        }
        contentItem: Row {
            id: sortRow
            leftPadding: 12
            spacing: 4
            VeskaIcon {
                objectName: "feedSortIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: sort.ranked ? "local_fire_department" : "schedule"
                color: sort.ranked ? "#B45309" : Theme.textSecondary
            }
            Text {
                objectName: "feedSortLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: sort.ranked ? "Nổi bật" : "Mới nhất"
                textFormat: Text.PlainText
                color: sort.ranked ? "#B45309" : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        onClicked: tabs.controller.toggleSortMode()
    }
}
