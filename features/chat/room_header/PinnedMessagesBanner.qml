import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The strip above the timeline with the latest pinned message that can
// still be shown; a tap jumps to it, the list button opens all of them.
Item {
    id: banner
    objectName: "pinnedBanner"

    property string roomId
    // PinnedBannerController, or a test's stand-in.
    property var pinned: ownPinned

    signal jumpRequested(string eventId)
    signal listRequested()

    visible: pinned.count > 0
    implicitHeight: visible ? strip.implicitHeight + 12 : 0

    PinnedBannerController {
        id: ownPinned
        roomId: banner.roomId
    }

    Rectangle {
        id: strip
        x: 10
        y: 6
        width: parent.width - 20
        implicitHeight: 52
        height: implicitHeight
        radius: 10
        color: Theme.surface
        border.color: Theme.border
        clip: true
        Rectangle {
            width: 4
            height: parent.height
            color: Theme.primary
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 4
            spacing: 10
            Rectangle {
                width: 32
                height: 32
                radius: 16
                color: Theme.accentSurface
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "push_pin"
                    color: Theme.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "pinnedLabel"
                        text: banner.pinned.label
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.pixelSize: 12
                        font.bold: true
                    }
                    Text {
                        objectName: "pinnedSender"
                        Layout.fillWidth: true
                        text: "• " + banner.pinned.senderName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textSecondary
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "pinnedPreview"
                    Layout.fillWidth: true
                    text: banner.pinned.preview
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.pixelSize: 13
                }
                TapHandler { onTapped: banner.jumpRequested(banner.pinned.eventId) }
            }
            ToolButton {
                id: listButton
                objectName: "pinnedList"
                contentItem: VeskaIcon { name: "menu"; color: Theme.textSecondary }
                HoverTip {
                    shown: listButton.hovered
                    text: banner.pinned.listTooltip
                }
                Accessible.name: banner.pinned.listTooltip
                onClicked: banner.listRequested()
            }
        }
    }
}
