import QtQuick
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Home

// The five-tab bar of the narrow layout's main screens; at desktop width it
// is an empty box and the navigation rail takes over.
Item {
    id: nav
    objectName: "veskaBottomNav"

    property int currentIndex: 0
    // The home screen holds the feed's first load back until its room list has shown.
    property bool followsFeed: true
    signal tap(int index)

    // The hosts' usual answer to a tap: their own tab stays, another one
    // replaces the location with its route.
    readonly property var tabRoutes: ["/chat", "/contacts", "/feed", "/discover", "/profile"]
    function goToTab(index) {
        if (index !== currentIndex && index >= 0 && index < tabRoutes.length)
            AppRouter.go(tabRoutes[index])
    }

    readonly property bool desktop: controller.usesDesktopLayout(Window.width, Window.height)
    readonly property color barColor: Theme.surface

    implicitHeight: desktop ? 0 : 60
    implicitWidth: desktop ? 0 : 360
    visible: !desktop

    VeskaBottomNavController {
        id: controller
        objectName: "bottomNavController"
        texts.languageCode: L10n.languageCode
        followsFeed: nav.followsFeed
    }

    Rectangle {
        anchors.fill: parent
        color: nav.barColor
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.top
            height: 6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.06) }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: Theme.border
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: [
                { icon: "chat_bubble", outline: "chat_bubble_outline" },
                { icon: "contacts", outline: "contacts_outline" },
                { icon: "dynamic_feed", outline: "dynamic_feed_outline" },
                { icon: "explore", outline: "explore_outline" },
                { icon: "person", outline: "person_outline" }
            ]
            delegate: Item {
                id: tab
                required property var modelData
                required property int index
                readonly property bool selected: index === nav.currentIndex
                readonly property int count: index === 0 ? controller.messagesCount
                                           : index === 1 ? controller.contactsCount
                                           : index === 2 ? controller.feedCount : 0
                objectName: "bottomNavTab_" + index
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 24
                        height: 24
                        VeskaIcon {
                            objectName: "bottomNavIcon_" + tab.index
                            anchors.fill: parent
                            name: tab.selected ? tab.modelData.icon : tab.modelData.outline
                            color: tab.selected ? Theme.primary : (Theme.isDark ? "#94A3B8" : "#64748B")
                            scale: tab.selected ? 1.08 : 1
                            Behavior on scale { NumberAnimation { duration: 180 } }
                        }
                        NavCountBadge {
                            objectName: "bottomNavBadge_" + tab.index
                            count: tab.count
                            text: controller.badgeText(count)
                            dot: tab.index === 2 && controller.feedHasUnread
                            minSize: 16
                            borderColor: nav.barColor
                            x: count > 0 ? parent.width + 8 - width : parent.width - 6
                            y: count > 0 ? -4 : -2
                        }
                    }
                    Text {
                        objectName: "bottomNavLabel_" + tab.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, tab.width - 4)
                        text: controller.texts.labels["tab" + tab.index]
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.bold: tab.selected
                        color: tab.selected ? Theme.accentText : (Theme.isDark ? "#94A3B8" : "#64748B")
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (tab.index === 2)
                            controller.markFeedAsSeen()
                        nav.tap(tab.index)
                    }
                }
            }
        }
    }
}
