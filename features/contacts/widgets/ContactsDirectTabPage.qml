import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The direct tab: pending invitations with their answers, then the joined
// one-to-one conversations as people.
ListView {
    id: page
    objectName: "contactsDirectList"

    required property ContactsScreenController screen
    property Component sortMenu
    // The tab is the settled current one: its rows may prefetch presence.
    property bool settled: false

    signal profileRequested(string userId, string avatarUrl, string displayName, string roomId)

    clip: true
    cacheBuffer: 400
    model: screen.direct.items
    delegate: Loader {
        id: cell
        required property var modelData
        width: ListView.view.width
        sourceComponent: ({
            header: header, empty: empty, loading: stateRow, retry: stateRow, invitesTitle: title,
            friendsTitle: title, invite: invite, gap: gap, conversation: conversation, end: end
        })[modelData.kind]

        Component {
            id: header
            ContactsTabHeader {
                title: cell.modelData.title
                Loader { sourceComponent: page.sortMenu }
            }
        }
        Component {
            id: title
            RowLayout {
                objectName: cell.modelData.kind
                height: 36
                spacing: 8
                Item { Layout.preferredWidth: 8 }
                VeskaIcon {
                    visible: cell.modelData.kind === "invitesTitle"
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    name: "person_add"
                    color: Theme.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: cell.modelData.title
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font: Theme.titleSmall
                }
            }
        }
        Component {
            id: invite
            InviteTile {
                invitation: cell.modelData
                onAnswerRequested: accept => page.screen.direct.answerInvitation(cell.modelData.roomId, accept)
            }
        }
        Component {
            id: conversation
            VisibleContact {
                id: probe
                height: row.implicitHeight
                active: page.settled
                onVisibleOnScreen: page.screen.prefetchVisible(cell.modelData.peerId, 0, cell.modelData.inactive)
                Component.onCompleted: if (!cell.modelData.inactive) page.screen.direct.requestProfile(cell.modelData.peerId)
                ContactItemWidget {
                    id: row
                    width: probe.width
                    row: cell.modelData
                    selected: page.screen.wide && cell.modelData.peerId !== ""
                              && page.screen.selectedUserId === cell.modelData.peerId
                    onMessageRequested: AppRouter.push(cell.modelData.path)
                    onProfileRequested: peerId => page.profileRequested(peerId, cell.modelData.roomAvatarUrl,
                                                                        cell.modelData.roomTitle, cell.modelData.roomId)
                }
            }
        }
        Component {
            id: empty
            Rectangle {
                objectName: "contactsDirectEmpty"
                height: 180
                color: "transparent"
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 16
                    radius: 16
                    color: Theme.surface
                    border.color: Theme.border
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 32
                        spacing: 8
                        VeskaIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 40
                            height: 40
                            name: "group"
                            color: Theme.textTertiary
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "Chưa có cuộc trò chuyện trực tiếp nào"
                            color: Theme.textPrimary
                            font: Theme.titleSmall
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "Chọn một đồng nghiệp bên dưới để bắt đầu nhắn tin ngay!"
                            color: Theme.textSecondary
                            font: Theme.bodySmall
                        }
                    }
                }
            }
        }
        Component {
            id: gap
            Item { height: 8 }
        }
        Component {
            id: end
            Item { height: 80 }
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
