import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Sharing to the user's own wall with a note above the post.
Rectangle {
    id: card

    required property SharePostController controller
    required property var texts

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.background
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        RowLayout {
            spacing: 10
            VeskaAvatar {
                objectName: "shareOwnAvatar"
                size: 36
                avatarUrl: card.controller.ownAvatarUrl
                name: card.controller.ownName
            }
            Text {
                Layout.fillWidth: true
                text: card.texts.toWall
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        TextArea {
            id: note
            objectName: "shareNote"
            Layout.fillWidth: true
            PlainPlaceholder { field: note }
            placeholderText: card.texts.noteHint
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            // Up to two lines, then it scrolls.
            Layout.maximumHeight: font.pixelSize * 2 * 1.4 + topPadding + bottomPadding
            background: Rectangle { radius: 8; color: Theme.surface; border.color: Theme.border }
        }
        Button {
            objectName: "shareNow"
            Layout.alignment: Qt.AlignRight
            enabled: !card.controller.sharing
            onClicked: card.controller.shareToFeed(note.text)
            contentItem: RowLayout {
                spacing: 6
                BusyIndicator {
                    objectName: "shareSpinner"
                    visible: card.controller.sharing
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                VeskaIcon { visible: !card.controller.sharing; name: "send"; color: "white"; width: 16; height: 16 }
                Text {
                    text: card.texts.shareNow
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle { radius: 18; color: Theme.primary; opacity: parent.enabled ? 1 : 0.6 }
        }
    }
}
