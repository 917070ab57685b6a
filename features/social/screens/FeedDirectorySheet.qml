import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The social directory over the feed screen: one search over colleagues,
// pages and group walls. Made with the feed screen as its parent, it opens
// itself; each row closes it and then asks the feed screen to act.
FeedSheetFrame {
    id: sheet
    objectName: "feedDirectorySheet"

    // 0 colleagues, 1 pages, 2 groups; other values are clamped.
    property int initialTab: 0
    readonly property var texts: labels.texts

    signal profileRequested(string userId)
    signal wallRequested(string roomId, string name, string avatarUrl)
    signal createPageRequested()

    share: 0.82
    minShare: 0.5
    maxShare: 0.94
    busy: controller.busy

    FeedSheetLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    FeedDirectoryController {
        id: controller
        objectName: "feedDirectoryController"
        languageCode: L10n.languageCode
        initialTab: sheet.initialTab
        onCloseRequested: sheet.close()
        onProfileRequested: userId => sheet.profileRequested(userId)
        onWallRequested: (roomId, name, avatarUrl) => sheet.wallRequested(roomId, name, avatarUrl)
        onCreatePageRequested: sheet.createPageRequested()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Component.onCompleted: controller.startDiscovery()

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Text {
                objectName: "directoryTitle"
                Layout.fillWidth: true
                text: sheet.texts.directoryTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
                color: Theme.textPrimary
            }
            AppButton {
                objectName: "directoryCreatePage"
                flat: true
                palette.buttonText: Theme.accentText
                text: sheet.texts.createPageShort
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/add.svg"
                onClicked: controller.createPage()
            }
        }
        FeedSheetTextField {
            id: search
            objectName: "directorySearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            leftPadding: 36
            placeholderText: sheet.texts.directorySearchHint
            onTextChanged: controller.search(text)
            VeskaIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "search"
                color: Theme.textSecondary
            }
        }
        TabBar {
            id: tabs
            objectName: "directoryTabs"
            Layout.fillWidth: true
            currentIndex: controller.currentTab
            onCurrentIndexChanged: controller.currentTab = currentIndex
            background: Rectangle { color: "transparent" }
            // Three fixed tabs whose labels follow the counts: a new model would make new tabs and lose the current one.
            Repeater {
                model: 3
                TabButton {
                    required property int index
                    objectName: "directoryTab" + index
                    width: implicitWidth
                    text: index === 0 ? sheet.texts.tabColleagues + " (" + controller.colleagues.length + ")"
                        : index === 1 ? sheet.texts.tabPages + " (" + controller.pages.length + ")"
                        : sheet.texts.tabGroups + " (" + controller.groups.length + ")"
                    background: Rectangle {
                        color: "transparent"
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            visible: parent.parent.checked
                            color: Theme.primary
                        }
                    }
                    contentItem: Text {
                        text: parent.text
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: parent.checked
                        color: parent.checked ? Theme.accentText : Theme.textSecondary
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.currentTab

            Item {
                FeedSheetEmpty {
                    objectName: "noColleagues"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: controller.colleagues.length === 0
                    text: sheet.texts.noColleagues
                }
                ListView {
                    objectName: "colleagueList"
                    anchors.fill: parent
                    visible: count > 0
                    clip: true
                    model: controller.colleagues
                    delegate: FeedSheetRow {
                        required property var modelData
                        objectName: "colleagueRow_" + modelData.userId
                        avatarUrl: modelData.avatarUrl
                        title: modelData.name.length > 0 ? modelData.name : sheet.texts.colleagueFallback
                        subtitle: modelData.userId
                        onClicked: controller.openColleague(modelData.userId)
                    }
                    ScrollIndicator.vertical: ScrollIndicator {}
                }
            }
            Item {
                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: controller.pages.length === 0
                    spacing: 12
                    VeskaIcon {
                        Layout.alignment: Qt.AlignHCenter
                        width: 40
                        height: 40
                        name: "article"
                        color: Theme.textTertiary
                    }
                    FeedSheetEmpty {
                        objectName: "noPages"
                        Layout.fillWidth: true
                        text: sheet.texts.noPages
                    }
                    AppButton {
                        objectName: "pagesCreatePage"
                        Layout.alignment: Qt.AlignHCenter
                        text: sheet.texts.createPageNew
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/add.svg"
                        onClicked: controller.createPage()
                    }
                }
                ListView {
                    objectName: "pageList"
                    anchors.fill: parent
                    visible: count > 0
                    clip: true
                    model: controller.pages
                    delegate: FeedSheetRow {
                        required property var modelData
                        required property int index
                        objectName: "pageRow_" + modelData.roomId
                        avatarUrl: modelData.avatarUrl
                        title: modelData.name
                        badge: modelData.joined ? "" : sheet.texts.discoverBadge
                        subtitle: sheet.texts[modelData.categoryKey] + " • " + modelData.memberCount
                                  + sheet.texts.followersSuffix
                        trailingIcon: "article"
                        onClicked: controller.openPage(index)
                    }
                    ScrollIndicator.vertical: ScrollIndicator {}
                }
            }
            Item {
                FeedSheetEmpty {
                    objectName: "noGroups"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: controller.groups.length === 0
                    text: sheet.texts.noGroups
                }
                ListView {
                    objectName: "groupList"
                    anchors.fill: parent
                    visible: count > 0
                    clip: true
                    model: controller.groups
                    delegate: FeedSheetRow {
                        required property var modelData
                        required property int index
                        objectName: "groupRow_" + modelData.roomId
                        avatarUrl: modelData.avatarUrl
                        title: modelData.name
                        subtitle: modelData.memberCount + sheet.texts.groupMembersSuffix
                        trailingIcon: "dynamic_feed"
                        onClicked: controller.openGroup(index)
                    }
                    ScrollIndicator.vertical: ScrollIndicator {}
                }
            }
        }
    }
}
