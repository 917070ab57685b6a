import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The pane's pinned tab: the count of the room's pinned messages, a card for
// each that can be shown (a tap shows it in the chat, the cross unpins it)
// and a line for the older ones without a card.
Item {
    id: tab
    objectName: "panePinnedTab"

    required property PanePinnedTab pinned

    Connections {
        target: tab.pinned
        function onToast(text) { VeskaToast.show(tab, text) }
    }

    ColumnLayout {
        visible: tab.pinned.roomKnown
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 6
            VeskaIcon { name: "push_pin"; width: 16; height: 16; color: Theme.primary }
            Text {
                objectName: "panePinnedHeader"
                Layout.fillWidth: true
                text: "Tin nhắn đã ghim (" + tab.pinned.pinnedCount + ")"
                textFormat: Text.PlainText
                font: Theme.titleSmall
                color: Theme.textPrimary
            }
            Text { text: "Nhấn để xem tin gốc"; font: Theme.labelSmall; color: Theme.textTertiary }
        }
        Item {
            visible: tab.pinned.pinnedCount === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Column {
                objectName: "panePinnedEmpty"
                anchors.centerIn: parent
                spacing: 8
                VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "push_pin_outlined"; width: 40; height: 40; color: Theme.textTertiary }
                Text { text: "Chưa có tin nhắn nào được ghim"; font: Theme.bodyMedium; color: Theme.textSecondary }
            }
        }
        ListView {
            id: cards
            objectName: "panePinnedCards"
            visible: tab.pinned.pinnedCount > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: tab.pinned.cards
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                objectName: "panePinnedCard_" + index
                x: 12
                width: cards.width - 24
                implicitHeight: cardColumn.implicitHeight + 16
                radius: 10
                color: Theme.isDark ? "#1E293B" : "#F8FAFC"
                border.color: Theme.border
                TapHandler { onTapped: tab.pinned.jumpTo(card.modelData.eventId) }
                ColumnLayout {
                    id: cardColumn
                    x: 10
                    y: 8
                    width: parent.width - 20
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        VeskaAvatar { size: 20; name: card.modelData.senderName; avatarUrl: card.modelData.senderAvatar }
                        Text {
                            objectName: "panePinnedSender"
                            Layout.fillWidth: true
                            text: card.modelData.senderName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.bold: true
                            font.pixelSize: 12
                            font.family: Theme.fontFamily
                            color: Theme.textPrimary
                        }
                        Text { objectName: "panePinnedAge"; text: card.modelData.ageText; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.textTertiary }
                        ToolButton {
                            objectName: "panePinnedUnpin"
                            implicitWidth: 24
                            implicitHeight: 24
                            contentItem: VeskaIcon { name: "close"; width: 14; height: 14; color: Theme.textSecondary }
                            ToolTip.visible: hovered
                            ToolTip.text: "Bỏ ghim"
                            onClicked: tab.pinned.unpin(card.modelData.eventId)
                        }
                    }
                    Text {
                        objectName: "panePinnedText"
                        Layout.fillWidth: true
                        text: card.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font: Theme.bodySmall
                        color: Theme.textPrimary
                    }
                }
            }
            footer: Item {
                width: cards.width
                height: tab.pinned.olderText !== "" ? older.implicitHeight + 16 : 0
                Text {
                    id: older
                    objectName: "panePinnedOlder"
                    visible: tab.pinned.olderText !== ""
                    anchors.centerIn: parent
                    text: tab.pinned.olderText
                    textFormat: Text.PlainText
                    font: Theme.labelSmall
                    color: Theme.textTertiary
                }
            }
        }
    }
}
