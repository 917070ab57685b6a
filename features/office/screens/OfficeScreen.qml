import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Office

// The office portal as a page of its own, for the account that opened it.
Rectangle {
    id: screen
    objectName: "officeScreen"
    color: Theme.background

    // Grows with each reload: a new key makes the view start afresh.
    property int reloadCount: 0
    readonly property bool shown: office.available && office.accountUnchanged

    OfficeEntry {
        id: office
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Văn phòng số Deskora"

        ToolButton {
            objectName: "officeReload"
            visible: screen.shown
            contentItem: VeskaIcon { name: "refresh"; color: bar.titleColor }
            onClicked: screen.reloadCount += 1
            HoverTip {
                text: "Tải lại"
                shown: parent.hovered
                delay: 400
            }
        }
        ToolButton {
            objectName: "officePopOut"
            visible: screen.shown
            contentItem: VeskaIcon { name: "open_in_new"; color: bar.titleColor }
            onClicked: office.launchFromUi(screen)
            HoverTip {
                text: "Mở ở trình duyệt ngoài"
                shown: parent.hovered
                delay: 400
            }
        }
    }

    Loader {
        id: portal
        objectName: "officePortal"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property string viewKey: "office-mobile-" + screen.reloadCount
        active: screen.shown
        onViewKeyChanged: build()
        onActiveChanged: build()
        Component.onCompleted: build()
        function build() {
            if (!active)
                return
            const embed = office.embed(false, viewKey)
            setSource(embed.view, embed.properties)
        }
    }

    Text {
        objectName: "officeUnavailable"
        visible: !screen.shown
        anchors.centerIn: parent
        text: "Deskora không khả dụng cho tài khoản này"
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
}
