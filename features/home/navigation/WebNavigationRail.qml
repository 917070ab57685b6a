import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Home
import Tessaly.Office

// The narrow bar on the left of the desktop layout: who is signed in, the
// sections with their badges, the spaces and the creation of a space. The
// host owns the section and space state and receives every tap.
Rectangle {
    id: rail
    objectName: "webNavigationRail"

    required property string activeSection
    property var selectedSpaceId: null
    // The home screen holds the feed's first load back until its room list has shown.
    property bool followsFeed: true
    signal sectionChanged(string section)
    signal spaceSelected(var spaceId)

    readonly property var labels: controller.texts.labels
    readonly property bool spaceSelectedNow: selectedSpaceId !== null && selectedSpaceId !== undefined

    function openAccountSwitcher() { AccountSwitcherSheet.show(rail) }
    function selectChats(section) {
        rail.spaceSelected(null)
        rail.sectionChanged(section)
    }

    width: 68
    color: "#0F172A"

    WebNavigationRailController {
        id: controller
        objectName: "webNavigationRailController"
        texts.languageCode: L10n.languageCode
        followsFeed: rail.followsFeed
        onSpaceCreated: roomId => {
            if (detailsForm.item)
                detailsForm.item.close()
            rail.spaceSelected(roomId)
            rail.sectionChanged("allChats")
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 6

        // Own avatar in its ring, with the fixed green dot.
        Item {
            objectName: "railOwnAvatar"
            Layout.alignment: Qt.AlignHCenter
            width: 46
            height: 46
            Rectangle {
                anchors.centerIn: parent
                width: 42
                height: 42
                radius: 21
                color: "transparent"
                border.width: 2
                border.color: rail.activeSection === "profile"
                              ? "white" : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.6)
                VeskaAvatar {
                    anchors.centerIn: parent
                    size: 38
                    avatarUrl: controller.avatarUrl
                    name: controller.displayName
                }
            }
            Rectangle {
                width: 10
                height: 10
                radius: 5
                color: "#22C55E"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 3
            }
            MouseArea {
                id: avatarArea
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton)
                        rail.openAccountSwitcher()
                    else
                        rail.sectionChanged("profile")
                }
            }
            HoverTip {
                shown: avatarArea.containsMouse
                text: controller.displayName + rail.labels.tapHint
            }
        }

        // The switch-account chip.
        Rectangle {
            objectName: "railSwitchAccountChip"
            Layout.alignment: Qt.AlignHCenter
            width: 40
            height: 20
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.1)
            Row {
                anchors.centerIn: parent
                VeskaIcon { width: 14; height: 14; name: "switch_account"; color: "white" }
                VeskaIcon { width: 14; height: 14; name: "arrow_drop_down"; color: "white" }
            }
            MouseArea {
                id: chipArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: rail.openAccountSwitcher()
            }
            ToolTip.visible: chipArea.containsMouse
            ToolTip.text: "Chuyển đổi / Thêm tài khoản"
        }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36
            height: 1
            color: Qt.rgba(1, 1, 1, 0.15)
        }

        NavRailItem {
            objectName: "railAllChats"
            Layout.alignment: Qt.AlignHCenter
            icon: "chat_bubble"
            label: rail.labels.allChats
            active: rail.activeSection === "allChats" && !rail.spaceSelectedNow
            count: controller.allCount
            badgeText: controller.badgeText(count)
            tooltipText: controller.tooltip(label, count)
            onTapped: rail.selectChats("allChats")
        }
        NavRailItem {
            objectName: "railDirectMessages"
            Layout.alignment: Qt.AlignHCenter
            icon: "person"
            label: rail.labels.directMessages
            active: rail.activeSection === "directMessages" && !rail.spaceSelectedNow
            count: controller.directCount
            badgeText: controller.badgeText(count)
            tooltipText: controller.tooltip(label, count)
            onTapped: rail.selectChats("directMessages")
        }
        NavRailItem {
            objectName: "railGroups"
            Layout.alignment: Qt.AlignHCenter
            icon: "groups"
            label: rail.labels.groups
            active: rail.activeSection === "groups" && !rail.spaceSelectedNow
            count: controller.groupsCount
            badgeText: controller.badgeText(count)
            tooltipText: controller.tooltip(label, count)
            onTapped: rail.selectChats("groups")
        }
        NavRailItem {
            objectName: "railFeed"
            Layout.alignment: Qt.AlignHCenter
            icon: "dynamic_feed"
            label: rail.labels.feed
            active: rail.activeSection === "feed"
            count: controller.feedCount
            dot: controller.feedHasUnread
            badgeText: controller.badgeText(count)
            tooltipText: controller.tooltip(label, count)
            onTapped: {
                rail.spaceSelected(null)
                controller.markFeedAsSeen()
                rail.sectionChanged("feed")
            }
        }

        // The spaces, then the create-space button; scrolls when it does not fit.
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: spacesColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: spacesColumn
                width: parent.width
                topPadding: 6
                spacing: 8
                Repeater {
                    model: controller.spaces
                    delegate: Item {
                        id: spaceTile
                        required property var modelData
                        required property int index
                        readonly property bool selected: rail.selectedSpaceId === modelData.roomId
                        objectName: "railSpace_" + index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        height: 44
                        Rectangle {
                            anchors.fill: parent
                            radius: spaceTile.selected ? 12 : 22
                            color: spaceTile.selected ? Theme.primary : Qt.rgba(1, 1, 1, 0.08)
                            border.width: spaceTile.selected ? 2 : 1
                            border.color: spaceTile.selected ? "white" : Qt.rgba(1, 1, 1, 0.2)
                            Text {
                                objectName: "railSpaceInitial_" + spaceTile.index
                                anchors.centerIn: parent
                                text: spaceTile.modelData.initial
                                textFormat: Text.PlainText
                                color: "white"
                                font.bold: true
                                font.pixelSize: 16
                            }
                        }
                        NavCountBadge {
                            objectName: "railSpaceBadge_" + spaceTile.index
                            count: spaceTile.modelData.badge
                            text: controller.badgeText(count)
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.rightMargin: -3
                            anchors.topMargin: -3
                        }
                        MouseArea {
                            id: spaceArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                rail.spaceSelected(spaceTile.modelData.roomId)
                                rail.sectionChanged("allChats")
                            }
                        }
                        HoverTip {
                            shown: spaceArea.containsMouse
                            text: rail.labels.spacePrefix + spaceTile.modelData.name
                        }
                    }
                }
                Rectangle {
                    objectName: "railCreateSpace"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 40
                    radius: 20
                    color: Qt.rgba(1, 1, 1, 0.08)
                    VeskaIcon { anchors.centerIn: parent; width: 22; height: 22; name: "add"; color: "white" }
                    MouseArea {
                        id: createArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: createDialog.get().open()
                    }
                    HoverTip {
                        shown: createArea.containsMouse
                        text: rail.labels.createSpace
                    }
                }
            }
        }

        NavRailItem {
            objectName: "railAiAssistant"
            Layout.alignment: Qt.AlignHCenter
            icon: "auto_awesome"
            label: rail.labels.aiAssistant
            active: rail.activeSection === "aiAssistant"
            onTapped: rail.sectionChanged("aiAssistant")
        }
        NavRailItem {
            objectName: "railOffice"
            Layout.alignment: Qt.AlignHCenter
            visible: office.available
            icon: "business_center"
            label: rail.labels.office
            onTapped: office.goToOffice(rail)

            OfficeEntry {
                id: office
            }
        }
        NavRailItem {
            objectName: "railContacts"
            Layout.alignment: Qt.AlignHCenter
            icon: "contacts"
            label: rail.labels.contacts
            active: rail.activeSection === "contacts"
            count: controller.invitesCount
            badgeText: controller.badgeText(count)
            tooltipText: controller.tooltip(label, count)
            onTapped: rail.sectionChanged("contacts")
        }
        NavRailItem {
            objectName: "railDiscover"
            Layout.alignment: Qt.AlignHCenter
            icon: "explore"
            label: rail.labels.discover
            active: rail.activeSection === "discover"
            onTapped: rail.sectionChanged("discover")
        }
        NavRailItem {
            objectName: "railProfile"
            Layout.alignment: Qt.AlignHCenter
            icon: "account_circle"
            label: rail.labels.profile
            active: rail.activeSection === "profile"
            onTapped: rail.sectionChanged("profile")
        }
        NavRailItem {
            objectName: "railSettings"
            Layout.alignment: Qt.AlignHCenter
            icon: "settings"
            label: rail.labels.settings
            active: rail.activeSection === "settings"
            onTapped: rail.sectionChanged("settings")
        }
    }

    // The space creation dialogs, made when first asked for.
    OnDemand {
        id: createDialog
        sourceComponent: CreateSpaceDialog {
            labels: rail.labels
            onVisibilityChosen: isPublic => detailsForm.get().ask(isPublic)
            onSearchChosen: rail.sectionChanged("discover")
        }
    }
    OnDemand {
        id: detailsForm
        sourceComponent: SpaceDetailsForm {
            labels: rail.labels
            busy: controller.creating
            onCreateRequested: (isPublic, name, topic) => controller.createSpace(isPublic, name, topic)
        }
    }
}
