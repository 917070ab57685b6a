import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The group rooms shared with the viewed user: five rows until "Xem tất cả"
// expands the list for the life of this component.
ColumnLayout {
    id: section

    // roomId, title of each group.
    property var groups: []
    property bool expanded: false
    readonly property int shownCount: expanded ? groups.length : Math.min(groups.length, 5)
    signal groupChosen(string roomId)

    spacing: 4
    Text {
        objectName: "sharedGroupsHeading"
        text: "Nhóm chung"
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
        Layout.bottomMargin: 4
    }
    Repeater {
        model: section.groups.slice(0, section.shownCount)
        delegate: ItemDelegate {
            id: row
            required property var modelData
            objectName: "shared_group_" + modelData.roomId
            Layout.fillWidth: true
            onClicked: section.groupChosen(row.modelData.roomId)
            background: Rectangle {
                radius: 10
                color: row.down ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
                     : row.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"
            }
            contentItem: RowLayout {
                spacing: 12
                VeskaIcon {
                    width: 20
                    height: 20
                    name: "groups"
                    color: Theme.primary
                }
                Text {
                    objectName: "sharedGroupTitle"
                    Layout.fillWidth: true
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                VeskaIcon {
                    width: 18
                    height: 18
                    name: "chevron_right"
                    color: Theme.textSecondary
                }
            }
        }
    }
    Button {
        objectName: "sharedGroupsShowAll"
        visible: !section.expanded && section.groups.length > 5
        flat: true
        text: "Xem tất cả"
        onClicked: section.expanded = true
    }
}
