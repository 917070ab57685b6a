import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The quick composer of a wall the user may post to: the own avatar, the
// field that opens the composer, the post button and the seven quick chips.
Rectangle {
    id: card

    // GroupWallController.
    required property var wall

    // action: "" for the plain composer, else the composer's first step.
    signal composeRequested(string action)
    signal ownProfileRequested()

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VeskaAvatar {
                objectName: "wallComposerAvatar"
                size: 40
                avatarUrl: card.wall.ownAvatarUrl
                name: card.wall.ownName
                TapHandler { onTapped: card.ownProfileRequested() }
            }
            Rectangle {
                objectName: "wallComposerField"
                Layout.fillWidth: true
                implicitHeight: 40
                radius: 20
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F1F5F9"
                Text {
                    objectName: "wallComposerPlaceholder"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: Text.AlignVCenter
                    text: card.wall.texts.composerPlaceholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                TapHandler { onTapped: card.composeRequested("") }
            }
            AppButton {
                objectName: "wallComposerPost"
                highlighted: true
                text: card.wall.texts.postButton
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/edit.svg"
                onClicked: card.composeRequested("")
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        ListView {
            objectName: "wallQuickChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: [{key: "chipPhoto", action: "photo", icon: "image", color: "#16A34A"},
                    {key: "chipVideo", action: "video", icon: "videocam", color: "#DC2626"},
                    {key: "chipFile", action: "file", icon: "attach_file", color: "#2563EB"},
                    {key: "chipPoll", action: "poll", icon: "checklist", color: "#D97706"},
                    {key: "chipTag", action: "tag", icon: "person_add", color: "#0891B2"},
                    {key: "chipFeeling", action: "feeling", icon: "emoji_emotions", color: "#EAB308"},
                    {key: "chipAi", action: "ai", icon: "auto_awesome", color: "#7C3AED"}]
            delegate: Rectangle {
                required property var modelData
                objectName: "wallQuickChip_" + modelData.action
                implicitWidth: chipRow.implicitWidth + 20
                height: 32
                radius: 16
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F8FAFC"
                border.color: Theme.border
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    VeskaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.icon
                        color: modelData.color
                        width: 16
                        height: 16
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.wall.texts[modelData.key]
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                TapHandler { onTapped: card.composeRequested(modelData.action) }
            }
        }
    }
}
