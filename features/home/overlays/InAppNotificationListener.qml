import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home
import Tessaly.Widgets

// Slides the latest in-app notification in over the window's top edge for
// five seconds; a tap opens its room, post or screen. It also presents the
// own account's security alerts: new devices, a replaced identity and a
// crypto store that lost its keys.
Item {
    id: listener

    NewDeviceAlertDialog {
        anchors.fill: parent
    }
    OwnIdentityAlertDialog {
        anchors.fill: parent
    }
    CryptoStoreLossDialog {
        anchors.fill: parent
    }

    InAppNotificationBannerController {
        id: banner
        objectName: "inAppNotificationBanner"
        onNavigate: (location, push) => {
            if (push)
                AppRouter.push(location)
            else
                AppRouter.go(location)
        }
    }

    Rectangle {
        id: card
        objectName: "inAppNotificationCard"
        // In the window's overlay layer, above every page and dialog.
        parent: listener.Overlay.overlay
        z: 1000
        x: 16
        width: listener.width - 32
        height: Math.min(110, row.implicitHeight + 24)
        radius: 14
        color: Qt.alpha(Theme.surface, 0.96)
        border.width: 1
        border.color: Theme.primary
        visible: banner.shown || opacity > 0
        opacity: banner.shown ? 1 : 0
        y: banner.shown ? 10 : 10 - 1.2 * height

        readonly property bool desktopLayout: listener.width >= 768
                                              || (listener.width >= 600 && listener.width > listener.height)

        Behavior on y {
            NumberAnimation {
                duration: 350
                easing.type: banner.shown ? Easing.OutCubic : Easing.InCubic
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 350
                easing.type: Easing.OutQuad
            }
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: banner.hover(hovered)
        }
        TapHandler {
            objectName: "inAppNotificationTap"
            onTapped: banner.open(card.desktopLayout)
        }
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.velocity.y < 0) banner.dismiss()
        }

        Row {
            id: row
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12

            VeskaAvatar {
                avatarUrl: banner.avatarUrl
                name: banner.title
                size: 42
            }
            Column {
                width: row.width - 42 - closeButton.width - 2 * row.spacing
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 6
                    Text {
                        objectName: "inAppNotificationTitle"
                        width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 6 : 0))
                        text: banner.title
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Rectangle {
                        id: chip
                        visible: banner.roomName.length > 0
                        width: Math.min(chipText.implicitWidth + 12, 160)
                        height: chipText.implicitHeight + 4
                        radius: height / 2
                        color: Qt.alpha(Theme.primary, 0.12)
                        Text {
                            id: chipText
                            objectName: "inAppNotificationRoom"
                            anchors.centerIn: parent
                            width: parent.width - 12
                            text: banner.roomName
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.accentText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                Text {
                    objectName: "inAppNotificationBody"
                    width: parent.width
                    text: banner.body
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
            }
            ToolButton {
                id: closeButton
                objectName: "inAppNotificationClose"
                width: 32
                height: 32
                Accessible.name: "Đóng thông báo"
                icon.width: 18
                icon.height: 18
                contentItem: VeskaIcon {
                    name: "close"
                    color: Theme.textSecondary
                    width: 18
                    height: 18
                }
                onClicked: banner.dismiss()
            }
        }
    }
}
