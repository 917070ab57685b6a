import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The help centre button and the privacy and terms links under it.
Column {
    id: help

    signal helpRequested()
    signal linkActivated(string link)

    spacing: 4

    AbstractButton {
        objectName: "helpCenterButton"
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: contentItem.implicitWidth + 24
        implicitHeight: 40
        onClicked: help.helpRequested()
        contentItem: Row {
            leftPadding: 12
            spacing: 6
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "help_outline"
                color: Theme.primary
            }
            Text {
                objectName: "helpCenterText"
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.helpCenterContact
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }

    // The same Vietnamese texts in every language.
    LoginLinkText {
        objectName: "footerLinks"
        width: help.width
        linkTint: Theme.textSecondary
        parts: [
            { text: "Chính sách quyền riêng tư", link: "privacy" },
            { text: "  •  " },
            { text: "Điều khoản sử dụng", link: "terms" }
        ]
        onLinkActivated: link => help.linkActivated(link)
    }
}
