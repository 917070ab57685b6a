import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The address book: header, search with one query per tab, quick actions,
// and the direct, company directory and groups tabs. From 1,024 px of
// width the list keeps 440 px and the chosen person's profile fills the rest.
Rectangle {
    id: screen
    objectName: "contactsScreen"

    readonly property ContactsScreenController controller: controller
    readonly property bool wide: width >= 1024
    readonly property bool narrowWindow: Window.width < 768

    function openContactProfile(userId, avatarUrl, displayName, roomId) {
        if (controller.wide)
            controller.select(userId, displayName, avatarUrl, roomId || "")
        else
            profileOpener.open({userId: userId, displayName: displayName, avatarUrl: avatarUrl, roomId: roomId || ""})
    }

    color: Theme.background

    ContactsScreenController {
        id: controller
        wide: screen.wide
        tabSwitching: pages.switching
        onChatOpened: path => AppRouter.push(path)
        onFailed: message => SnackBar.showError(screen, message)
    }
    Connections {
        target: controller.direct
        function onAnswered(message, tone) { SnackBar.showTone(screen, message, 4000, tone) }
        function onChatOpened(path) { AppRouter.push(path) }
        function onAnswerFailed() { ErrorSnackbar.show(screen, () => {}) }
    }
    ContactsScreenLabels {
        id: labels
        languageCode: L10n.languageCode
    }

    ContactsHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: labels.texts.title
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomNav.top

        ColumnLayout {
            id: listColumn
            objectName: "contactsListColumn"
            width: screen.wide ? 440 : parent.width
            height: parent.height
            spacing: 0

            ContactsSearchField {
                id: search
                Layout.fillWidth: true
                controller: controller
            }
            ContactsQuickActions {
                Layout.fillWidth: true
                labels: labels.texts
            }
            TabBar {
                id: tabs
                objectName: "contactsTabBar"
                Layout.fillWidth: true
                currentIndex: controller.currentTab
                onCurrentIndexChanged: controller.currentTab = currentIndex
                Repeater {
                    model: [labels.texts.tabDirect, labels.texts.tabContacts, labels.texts.tabGroups]
                    TabButton {
                        required property string modelData
                        required property int index
                        objectName: "contactsTab" + index
                        implicitHeight: 44
                        contentItem: Text {
                            text: modelData
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: tabs.currentIndex === index ? Theme.accentText : Theme.textSecondary
                            font: Theme.labelLarge
                        }
                    }
                }
            }
            SwipeView {
                id: pages
                objectName: "contactsPages"
                // Between two tabs while the pages slide.
                readonly property bool switching: width > 0
                                                  && Math.abs(contentItem.contentX - currentIndex * width) > 0.5
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                currentIndex: controller.currentTab
                onCurrentIndexChanged: controller.currentTab = currentIndex

                ContactsDirectTabPage {
                    screen: controller
                    sortMenu: directSort
                    settled: controller.currentTab === 0 && !controller.tabSwitching
                    onProfileRequested: (userId, avatarUrl, name, roomId) => screen.openContactProfile(userId, avatarUrl, name, roomId)
                }
                ContactsDirectoryTabPage {
                    screen: controller
                    settled: controller.currentTab === 1 && !controller.tabSwitching
                    sortMenu: directorySort
                    onProfileRequested: (userId, avatarUrl, name) => screen.openContactProfile(userId, avatarUrl, name, "")
                }
                ContactsGroupsTabPage {
                    screen: controller
                    sortMenu: groupsSort
                }
            }
        }

        Rectangle {
            objectName: "contactsDivider"
            visible: screen.wide
            x: listColumn.width
            width: 1
            height: parent.height
            color: Theme.border
        }

        Item {
            id: pane
            objectName: "contactsProfilePane"
            visible: screen.wide
            x: listColumn.width + 1
            width: parent.width - x
            height: parent.height
            Repeater {
                // A new person starts a fresh view.
                model: screen.wide ? [controller.selectedUserId] : []
                delegate: Loader {
                    required property string modelData
                    width: pane.width
                    height: pane.height
                    readonly property var parameters: ({userId: controller.selectedUserId,
                                                        displayName: controller.selectedDisplayName,
                                                        avatarUrl: controller.selectedAvatarUrl,
                                                        roomId: controller.selectedRoomId,
                                                        host: "embedded", showCloseButton: false})
                    Component.onCompleted: {
                        if (modelData === "") {
                            sourceComponent = emptyDetail
                            return
                        }
                        const built = AppRouter.builtScreenUrl("UserProfileView")
                        if (built !== "")
                            setSource(built, parameters)
                        else
                            sourceComponent = profileUnavailable
                    }
                }
            }
        }
    }

    Loader {
        id: bottomNav
        objectName: "contactsBottomNav"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: active ? 60 : 0
        active: screen.narrowWindow
        // The home feature's bar, by its address: features do not link each other.
        Component.onCompleted: setSource("qrc:/qt/qml/Tessaly/Home/navigation/VeskaBottomNav.qml", {currentIndex: 1})
        Connections {
            target: bottomNav.item
            function onTap(index) { bottomNav.item.goToTab(index) }
        }
        onLoaded: item.visible = Qt.binding(() => bottomNav.active)
    }

    Component {
        id: emptyDetail
        ContactsEmptyDetail {
            contactCount: controller.knownContactCount
            onlineCount: controller.onlineContactCount
        }
    }
    Component {
        id: profileUnavailable
        ScreenUnavailablePage {
            routeName: "UserProfileView"
            screen: "UserProfileView"
            parameters: ({userId: controller.selectedUserId})
        }
    }
    Component {
        id: directSort
        ContactsTabSortMenu { tab: 0 }
    }
    Component {
        id: directorySort
        ContactsTabSortMenu { tab: 1 }
    }
    Component {
        id: groupsSort
        ContactsTabSortMenu { tab: 2 }
    }

    UserProfileOpener {
        id: profileOpener
    }
}
