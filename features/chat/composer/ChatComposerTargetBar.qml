import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The bar above the composer naming the message being edited or replied to.
Rectangle {
    id: bar

    property string glyph
    property string title
    property string quote
    // The quoted picture or film, drawn small beside the quote; none without an event.
    property string mediaRoomId
    property string mediaEventId
    property bool mediaIsVideo: false
    signal closeClicked()

    implicitHeight: 48
    color: Theme.accentSurface
    border.color: Theme.border
    border.width: 0

    Rectangle { width: 3; height: parent.height; color: Theme.primary }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8
        Label { text: bar.glyph; textFormat: Text.PlainText; font.pixelSize: 16; color: Theme.primary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: bar.objectName + "Title"
                text: bar.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 12
                color: Theme.accentText
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: bar.objectName + "Quote"
                text: bar.quote
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
        ReplyMediaThumbnail {
            visible: bar.mediaEventId.length > 0
            roomId: bar.mediaRoomId
            eventId: bar.mediaEventId
            isVideo: bar.mediaIsVideo
            size: 32
        }
        ToolButton {
            objectName: bar.objectName + "Close"
            text: "✕"
            Accessible.name: "Đóng"
            onClicked: bar.closeClicked()
        }
    }
}
