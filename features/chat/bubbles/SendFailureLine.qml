import QtQuick
import Tessaly.App

// Why an own message was not sent, in plain text, next to its retry; hidden
// while the retry runs.
Text {
    id: line
    objectName: "sendFailureLine"

    // "sending", "sent", "synced" or "error": only a failed message says why.
    property string status
    property string reason
    property bool retrying: false
    // Drawn on the own bubble's fill rather than on the background.
    property bool onBubble: true

    visible: status === "error" && reason !== "" && !retrying
    text: reason
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: 10
    color: onBubble ? Qt.rgba(1, 1, 1, 0.85) : Theme.error
}
