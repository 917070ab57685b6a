import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// A thin strip under the filter chips naming the non-default order; its
// "Mặc định" link restores the default.
Item {
    id: banner

    // Run on a tap of the strip; without one the strip opens the sort sheet of the menu.
    property var tapAction: null
    property ChatRoomSortMenu menu

    implicitHeight: sort.bannerDue ? 30 : 0
    visible: sort.bannerDue

    ChatRoomSortController { id: sort }

    Rectangle {
        objectName: "active_chat_sort_banner"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 8
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (banner.tapAction)
                    banner.tapAction()
                else if (banner.menu)
                    banner.menu.showBottomSheet()
            }
        }
        VeskaIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: "swap_vert"
            color: Theme.primary
        }
        Text {
            objectName: "activeSortText"
            anchors.left: icon.right
            anchors.leftMargin: 6
            anchors.right: reset.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "Sắp xếp: " + sort.bannerLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: Theme.accentText
        }
        Text {
            id: reset
            objectName: "active_chat_sort_reset_button"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Mặc định"
            font.pixelSize: 12
            font.bold: true
            font.underline: true
            color: Theme.accentText
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: sort.resetToDefault()
            }
        }
    }
}
