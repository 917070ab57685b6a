import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The wall's header: cover, avatar with its presence, name, chips, bio,
// the counters and the action row.
Rectangle {
    id: card

    required property var wall
    property var entries
    property bool wide: false

    signal avatarOpened()
    signal composerRequested()

    readonly property real inset: wide ? 24 : 16
    readonly property real coverHeight: wide ? 260 : 220

    implicitHeight: column.implicitHeight + 16
    color: Theme.isDark ? "#1E293B" : "white"
    radius: wide ? 20 : 0
    border.width: wide ? 1 : 0
    border.color: Theme.border
    clip: true

    // Square lower corners: the tab bar continues the card below.
    Rectangle {
        visible: card.wide
        anchors.bottom: parent.bottom
        width: parent.width
        height: 20
        color: card.color
        Rectangle { width: 1; height: parent.height; color: Theme.border }
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Theme.border }
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: card.coverHeight + 58 - column.spacing
            WallCover {
                id: cover
                objectName: "wallCover"
                width: parent.width
                height: card.coverHeight
                wall: card.wall
                entries: card.entries
            }
            Rectangle {
                id: ring
                x: card.inset
                y: card.coverHeight + 54 - height
                width: 119
                height: 119
                radius: width / 2
                color: card.color
                VeskaAvatar {
                    id: avatar
                    objectName: "wallAvatar"
                    anchors.centerIn: parent
                    size: 110
                    avatarUrl: card.wall.avatarUrl
                    name: card.wall.displayName
                    showPresence: true
                    presenceKind: card.wall.presenceKind
                    lastActive: card.wall.presenceLastActive
                    TapHandler {
                        onTapped: if (card.wall.avatarUrl !== "") card.avatarOpened()
                    }
                }
                WallIconButton {
                    objectName: "wallChangeAvatar"
                    visible: card.wall.isMe
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.rightMargin: 4
                    size: 32
                    overPicture: true
                    iconName: "photo_camera"
                    onClicked: card.entries.changeAvatar()
                }
            }
            WallButton {
                objectName: "wallAiIcebreakerBand"
                visible: !card.wide && !card.wall.isMe
                anchors.right: parent.right
                anchors.rightMargin: card.inset
                y: card.coverHeight + 10
                iconName: "auto_awesome"
                accent: "#7C3AED"
                tinted: true
                text: "AI Bắt chuyện"
                onClicked: card.entries.aiSummary()
            }
        }

        Row {
            x: card.inset
            width: parent.width - 2 * card.inset
            spacing: 6
            Text {
                objectName: "wallDisplayName"
                width: Math.min(implicitWidth, parent.width - 28)
                text: card.wall.displayName
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.pixelSize: 21
                font.bold: true
                elide: Text.ElideRight
            }
            VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "verified_user"; color: Theme.primary }
        }

        WallChips {
            x: card.inset
            width: parent.width - 2 * card.inset
            wall: card.wall
            entries: card.entries
        }

        Text {
            objectName: "wallBio"
            x: card.inset
            width: parent.width - 2 * card.inset
            text: card.wall.bio
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: 14
            TapHandler {
                enabled: card.wall.isMe
                onTapped: card.entries.editBio()
            }
        }

        Row {
            visible: card.wall.isMe
            x: card.inset
            spacing: 8
            WallButton {
                objectName: "wallAiBio"
                implicitHeight: 32
                filled: true
                accent: "#6D28D9"
                iconName: "auto_awesome"
                text: "AI Viết tiểu sử"
                fontSize: 12
                background: Rectangle {
                    radius: 10
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: "#7C3AED" }
                        GradientStop { position: 1.0; color: "#2563EB" }
                    }
                }
                onClicked: card.entries.aiBio()
            }
            WallButton {
                objectName: "wallEditBio"
                implicitHeight: 32
                iconName: "edit"
                text: "Chỉnh sửa"
                fontSize: 12
                onClicked: card.entries.editBio()
            }
        }

        WallCounters {
            x: card.inset
            width: parent.width - 2 * card.inset
            wall: card.wall
        }

        WallActionRow {
            x: card.inset
            width: parent.width - 2 * card.inset
            wall: card.wall
            entries: card.entries
            onComposerRequested: card.composerRequested()
        }
    }
}
