import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The search page without a search behind it yet: every tab shows its placeholder.
Rectangle {
    id: screen
    objectName: "globalSearchScreen"
    color: Theme.background

    readonly property var tabs: [
        { label: "Tất cả", placeholder: "Kết quả tìm kiếm tất cả" },
        { label: "Mọi người", placeholder: "Kết quả tìm kiếm mọi người" },
        { label: "Nhóm", placeholder: "Kết quả tìm kiếm nhóm" },
        { label: "Bài viết", placeholder: "Kết quả tìm kiếm bài viết" },
        { label: "Media", placeholder: "Kết quả tìm kiếm media" }
    ]

    AppBarNavigation {
        id: navigation
        item: screen
    }

    // Typing can start at once: the field takes the focus as the page comes up.
    StackView.onActivated: field.forceActiveFocus()

    Rectangle {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.isDark ? "#1C2E24" : "white"

        ToolButton {
            id: back
            objectName: "globalSearchBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: if (navigation.canGoBack) navigation.navigator.pop()
        }

        TextField {
            id: field
            objectName: "globalSearchField"
            anchors.left: back.right
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            focus: true
            rightPadding: 44
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            placeholderText: "Tìm kiếm..."
            placeholderTextColor: Theme.textSecondary
            background: Rectangle {
                radius: height / 2
                color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            }
            PlainPlaceholder { field: field }

            ToolButton {
                objectName: "globalSearchFilter"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "tune"; color: Theme.textSecondary }
                onClicked: AppRouter.push("/filter")
            }
        }
    }

    TabBar {
        id: tabBar
        objectName: "globalSearchTabs"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        currentIndex: pages.currentIndex
        background: Rectangle { color: Theme.isDark ? "#1C2E24" : "white" }

        Repeater {
            model: screen.tabs
            TabButton {
                id: tab
                required property var modelData
                required property int index
                objectName: "globalSearchTab_" + index
                width: implicitWidth
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                contentItem: Text {
                    text: tab.modelData.label
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: tab.checked ? Theme.accentText : Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: tab.checked ? Font.DemiBold : Font.Normal
                }
                background: Rectangle {
                    color: "transparent"
                    Rectangle {
                        visible: tab.checked
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 2
                        color: Theme.primary
                    }
                }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "globalSearchPages"
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: tabBar.currentIndex
        clip: true

        Repeater {
            model: screen.tabs
            Item {
                required property var modelData
                required property int index

                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    VeskaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 64
                        name: "search_off"
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "globalSearchPlaceholder_" + index
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.placeholder
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }
            }
        }
    }
}
