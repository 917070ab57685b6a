import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The company directory tab: the known colleagues matching the query, and
// below them the homeserver's user directory when asked.
Item {
    id: page
    objectName: "contactsDirectoryPage"

    required property ContactsScreenController screen
    property Component sortMenu
    property bool settled: false

    signal profileRequested(string userId, string avatarUrl, string displayName)

    BusyIndicator {
        objectName: "contactsDirectoryLoading"
        anchors.centerIn: parent
        visible: page.screen.directory.status === "loading"
        running: visible
    }
    Column {
        objectName: "contactsDirectoryFailed"
        anchors.centerIn: parent
        visible: page.screen.directory.status === "error"
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Không thể tải danh bạ công ty"
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        Button {
            id: retry
            objectName: "contactsDirectoryRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            onClicked: page.screen.directory.reload()
            contentItem: Text {
                text: "Thử lại"
                color: Theme.accentText
                font: Theme.labelLarge
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.color: Theme.primary
            }
        }
    }

    ListView {
        id: list
        objectName: "contactsDirectoryList"
        anchors.fill: parent
        visible: page.screen.directory.status === "data"
        clip: true
        cacheBuffer: 400
        model: page.screen.directory.items
        delegate: Loader {
            id: cell
            required property var modelData
            objectName: "contactsDirectoryRow_" + modelData.kind
            width: ListView.view.width
            sourceComponent: ({
                header: header, known: person, suggested: person, serverRow: serverRow, searching: note,
                limited: note, noMatch: note, searchFailed: failed
            })[modelData.kind]

            Component {
                id: header
                ContactsTabHeader {
                    title: cell.modelData.title
                    Loader { sourceComponent: page.sortMenu }
                }
            }
            Component {
                id: person
                VisibleContact {
                    id: probe
                    height: tile.implicitHeight
                    active: page.settled
                    onVisibleOnScreen: page.screen.prefetchVisible(cell.modelData.userId, 1, cell.modelData.inactive)
                    ContactPresence {
                        id: presence
                        userId: cell.modelData.userId
                    }
                    ContactListTile {
                        id: tile
                        width: probe.width
                        userId: cell.modelData.userId
                        displayName: cell.modelData.displayName
                        avatarUrl: cell.modelData.avatarUrl
                        inactive: cell.modelData.inactive
                        presenceKnown: presence.known
                        presenceKind: presence.kind
                        lastActive: presence.lastActive
                        selected: page.screen.wide && page.screen.selectedUserId === cell.modelData.userId
                        onTapped: page.profileRequested(cell.modelData.userId, cell.modelData.avatarUrl,
                                                        cell.modelData.displayName)
                        onMessageRequested: page.screen.startChat(cell.modelData.userId)
                    }
                }
            }
            Component {
                id: serverRow
                ItemDelegate {
                    objectName: "contactsServerSearch"
                    enabled: cell.modelData.enabled
                    height: 52
                    onClicked: page.screen.directory.searchServer()
                    contentItem: RowLayout {
                        spacing: 12
                        VeskaIcon {
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            name: "explore"
                            color: Theme.primary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Tìm trên máy chủ"
                            color: Theme.accentText
                            font: Theme.labelLarge
                        }
                    }
                }
            }
            Component {
                id: note
                ContactsStateRow {
                    objectName: "contactsDirectory_" + cell.modelData.kind
                    text: cell.modelData.text
                    loading: cell.modelData.kind === "searching"
                }
            }
            Component {
                id: failed
                ContactsStateRow {
                    objectName: "contactsDirectory_searchFailed"
                    text: cell.modelData.text
                    retryable: true
                    onRetryRequested: page.screen.directory.retryServer()
                }
            }
        }
    }
}
