import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A file of the room, or one another member passes on: its name, size or
// the forwarder they name, the AI button and the download.
Rectangle {
    id: card
    objectName: forwarded ? "forwardedFileCard" : "fileCard"

    property bool own: false
    property bool forwarded: false
    property string fileName
    property string sizeText
    // The forwarder as the sender wrote it; nothing vouches for it.
    property string claimedForwarder
    property string eventId

    signal downloadRequested()
    signal aiRequested()

    implicitWidth: 300
    implicitHeight: cardColumn.implicitHeight + 16
    radius: 10
    color: own ? (Theme.isDark ? Qt.rgba(1, 1, 1, 0.12) : "#C7DEFF")
               : (Theme.isDark ? "#1E293B" : "#F3F4F6")

    Column {
        id: cardColumn
        x: 8
        y: 8
        width: card.width - 16
        spacing: 6
        Row {
            visible: card.forwarded && card.claimedForwarder.length > 0
            spacing: 4
            VeskaIcon { width: 12; height: 12; name: "reply"; color: Theme.textTertiary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "forwardedFrom"
                text: "Chuyển tiếp từ " + card.claimedForwarder
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.italic: true
                color: Theme.textTertiary
            }
            Text {
                objectName: "forwardedUnverified"
                text: "(chưa xác minh)"
                font.family: Theme.fontFamily
                font.pixelSize: 10
                color: Theme.textTertiary
            }
        }
        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                width: 32
                height: 32
                radius: 8
                anchors.verticalCenter: parent.verticalCenter
                color: card.forwarded ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15) : "transparent"
                VeskaIcon { anchors.centerIn: parent; width: 28; height: 28; name: "insert_drive_file"; color: Theme.primary }
            }
            Column {
                width: parent.width - 32 - 2 * 32 - 3 * 8
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "fileName"
                    width: parent.width
                    text: card.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: card.forwarded ? 2 : 1
                    wrapMode: card.forwarded ? Text.WrapAnywhere : Text.NoWrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "fileSize"
                    visible: text.length > 0
                    text: card.forwarded ? "Nhấn để tải về máy" : card.sizeText
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: card.downloadRequested() }
            }
            ToolButton {
                objectName: (card.forwarded ? "forwarded_file_ai_button_" : "file_ai_button_") + card.eventId
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "auto_awesome"; color: Theme.primary }
                ToolTip.visible: hovered
                ToolTip.text: "Hỏi AI"
                Accessible.name: "Hỏi AI"
                onClicked: card.aiRequested()
            }
            ToolButton {
                objectName: "fileDownload"
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "download"; color: Theme.primary }
                ToolTip.visible: hovered
                ToolTip.text: "Tải tệp về máy"
                Accessible.name: "Tải tệp về máy"
                onClicked: card.downloadRequested()
            }
        }
    }
}
