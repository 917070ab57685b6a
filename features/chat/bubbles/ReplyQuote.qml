import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The quoted message above a reply; a tap jumps to it.
Rectangle {
    id: quote
    objectName: "replyQuote"

    property bool loaded: false
    property string senderName
    property color senderColor: Theme.primary
    property string quoteText
    property bool isMedia: false
    property bool isVideo: false
    property string roomId
    property string target

    signal jumpRequested(string eventId)

    implicitWidth: Math.min(quoteColumn.implicitWidth + 14 + (isMedia ? 44 : 0), 480)
    implicitHeight: Math.max(quoteColumn.implicitHeight, isMedia ? 38 : 0) + 8
    radius: 6
    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.05)

    Rectangle {
        width: 2.5
        height: parent.height
        radius: 1.25
        color: Theme.primary
    }
    Column {
        id: quoteColumn
        x: 9
        y: 4
        width: quote.width - 14 - (quote.isMedia ? 44 : 0)
        spacing: 2
        Row {
            spacing: 4
            VeskaIcon {
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "reply"
                color: quote.loaded ? quote.senderColor : Theme.primary
            }
            Text {
                objectName: "replyQuoteSender"
                text: quote.loaded ? quote.senderName : "Tin nhắn đã trả lời"
                textFormat: Text.PlainText
                color: quote.loaded ? quote.senderColor : Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "replyQuoteText"
            width: Math.min(implicitWidth, 420)
            text: quote.loaded ? quote.quoteText : "Chạm để xem tin nhắn gốc"
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
    }
    Loader {
        active: quote.isMedia
        visible: active
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: ReplyMediaThumbnail {
            roomId: quote.roomId
            eventId: quote.target
            isVideo: quote.isVideo
            size: 38
        }
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: if (quote.target.length > 0) quote.jumpRequested(quote.target)
    }
}
