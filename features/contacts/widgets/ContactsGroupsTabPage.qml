import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The groups tab: its header with "Tạo nhóm" and the sort menu, then the
// groups, an empty card, or the room list's loading or failure row.
ListView {
    id: page
    objectName: "contactsGroupsList"

    required property ContactsScreenController screen
    property Component sortMenu

    clip: true
    cacheBuffer: 400
    model: screen.groups.items
    delegate: Loader {
        id: cell
        required property var modelData
        width: ListView.view.width
        sourceComponent: modelData.kind === "header" ? header
                       : modelData.kind === "group" ? group
                       : modelData.kind === "empty" ? empty : stateRow

        Component {
            id: header
            ContactsTabHeader {
                title: cell.modelData.title
                offersGroupCreation: true
                Loader { sourceComponent: page.sortMenu }
            }
        }
        Component {
            id: group
            GroupRoomRow {
                room: cell.modelData
                onOpened: AppRouter.push(cell.modelData.path)
            }
        }
        Component {
            id: empty
            Column {
                objectName: "contactsGroupsEmpty"
                topPadding: 32
                bottomPadding: 32
                spacing: 12
                VeskaIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    name: "groups"
                    color: Theme.textTertiary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Chưa tham gia nhóm chat nào"
                    color: Theme.textSecondary
                    font: Theme.bodyMedium
                }
                VeskaButton {
                    objectName: "contactsGroupsCreate"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tạo nhóm mới"
                    pressedAction: () => AppRouter.push("/create-group")
                }
            }
        }
        Component {
            id: stateRow
            ContactsStateRow {
                text: cell.modelData.text
                loading: cell.modelData.kind === "loading"
                retryable: cell.modelData.kind === "retry"
                onRetryRequested: page.screen.reloadRooms()
            }
        }
    }
}
