import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Who else is typing in the room, in a strip above the composer; no space while nobody is.
Item {
    id: row
    objectName: "chatTypingRow"

    required property Item screen
    readonly property string text: users.typingText

    visible: text !== ""
    implicitHeight: visible ? 32 : 0

    ChatTypingUsers {
        id: users
        roomId: row.screen.roomId
    }

    Rectangle { width: parent.width; height: 1; color: Theme.border }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        TypingIndicator { dotColor: Theme.primary }
        Label {
            objectName: "chatTypingText"
            Layout.fillWidth: true
            text: row.text
            textFormat: Text.PlainText
            font.italic: true
            font.weight: Font.DemiBold
            font.pixelSize: 12
            color: Theme.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // Assistive technology reads the line again whenever it changes.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
