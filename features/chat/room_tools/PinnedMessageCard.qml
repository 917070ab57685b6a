import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A pinned or starred message: its sender, time and text, a link back to it
// and one action button. A tap anywhere but the button opens the message.
Rectangle {
    id: card

    property string senderName
    property string senderAvatar
    property string time
    property string text
    property string linkText
    property string actionIcon
    property string actionTip
    property color actionTint

    signal opened()
    signal actionTriggered()

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    TapHandler { onTapped: card.opened() }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaAvatar { size: 28; avatarUrl: card.senderAvatar; name: card.senderName }
            Text {
                objectName: "pinnedCardSender"
                Layout.fillWidth: true
                text: card.senderName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font: Theme.labelLarge
            }
            Text {
                objectName: "pinnedCardTime"
                text: card.time
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
            ToolButton {
                id: actionButton
                objectName: "pinnedCardAction"
                PlainToolTip {
                    visible: actionButton.hovered
                    text: card.actionTip
                }
                contentItem: VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: card.actionIcon; color: card.actionTint }
                onClicked: card.actionTriggered()
            }
        }
        Text {
            objectName: "pinnedCardText"
            Layout.fillWidth: true
            text: card.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
        Text {
            objectName: "pinnedCardLink"
            Layout.alignment: Qt.AlignRight
            text: card.linkText + " →"
            textFormat: Text.PlainText
            color: Theme.accentText
            font: Theme.labelMedium
        }
    }
}
