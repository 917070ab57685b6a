import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One author's stories played one after another, with their progress, the
// pause, the reply and quick reactions for others' stories, and the
// deletion of own ones.
Popup {
    id: viewer

    readonly property StoryViewerController playback: playback
    readonly property var story: playback.current

    // Plays the stories of these ids, in this order.
    function show(storyIds) {
        playback.open(storyIds)
        if (playback.count > 0)
            open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(430, parent.width - 24) : 0
    height: parent ? Math.min(740, parent.height - 24) : 0
    modal: true
    // Escape closes it, as a tap outside does.
    focus: true
    padding: 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.85) }
    background: Rectangle { radius: 18; color: "#0B1120" }
    onClosed: playback.close()

    StoryViewerController {
        id: playback
        view: panel
        onCloseRequested: viewer.close()
        onReplySent: {
            reply.text = ""
            reply.focus = false
            panel.forceActiveFocus()
        }
    }
    Timer {
        objectName: "storyTicker"
        interval: 50
        repeat: true
        running: viewer.opened && playback.count > 0
        onTriggered: playback.tick()
    }
    Timer {
        id: reactionClear
        interval: 900
        onTriggered: playback.clearReaction()
    }

    contentItem: SnackBarHost {
        id: panel
        objectName: "storyViewerPanel"
        clip: true

        StoryBackdrop {
            objectName: "storyMedia"
            anchors.fill: parent
            story: viewer.story
            fill: false
        }
        Loader {
            objectName: "storyVideoLoader"
            anchors.fill: parent
            active: viewer.opened && viewer.story.kind === "video"
            sourceComponent: SocialVideoPlayerWidget {
                objectName: "storyVideo"
                url: viewer.story.video || ""
                autoplay: true
                showsControls: false
            }
        }
        Text {
            objectName: "storyViewerText"
            visible: viewer.story.kind === "text"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            text: viewer.story.caption ? viewer.story.caption : "✨ Đang hoạt động trên Tessaly@Orvex"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.weight: Font.Bold
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 0.22; color: "transparent" }
                GradientStop { position: 0.72; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.6) }
            }
        }
        Item {
            objectName: "storyTapZones"
            y: 76
            width: parent.width
            height: Math.max(0, parent.height - 76 - 110)
            MouseArea {
                objectName: "storyPrevZone"
                width: parent.width * 0.3
                height: parent.height
                onClicked: playback.previous()
            }
            MouseArea {
                objectName: "storyNextZone"
                x: parent.width * 0.3
                width: parent.width * 0.7
                height: parent.height
                onClicked: playback.next()
            }
        }
        Row {
            objectName: "storyProgress"
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 4
            Repeater {
                model: playback.count
                Rectangle {
                    required property int index
                    objectName: "storyProgressBar_" + index
                    readonly property real filled: index < playback.currentIndex ? 1
                                                   : index === playback.currentIndex ? playback.progress : 0
                    width: (parent.width - 4 * (playback.count - 1)) / playback.count
                    height: 3
                    radius: 1.5
                    color: Qt.rgba(1, 1, 1, 0.35)
                    Rectangle { width: parent.width * parent.filled; height: parent.height; radius: 1.5; color: "white" }
                }
            }
        }
        Row {
            id: header
            x: 12
            y: 22
            width: parent.width - 24
            spacing: 10
            Item {
                objectName: "storyAuthor"
                width: parent.width - buttons.width - 10
                height: 44
                VeskaAvatar {
                    id: avatar
                    anchors.verticalCenter: parent.verticalCenter
                    size: 38
                    avatarUrl: viewer.story.authorAvatar || ""
                    name: viewer.story.authorName || ""
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "storyAuthorName"
                        width: parent.width
                        text: viewer.story.authorName || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "storySubtitle"
                        width: parent.width
                        text: playback.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                TapHandler {
                    enabled: playback.authorOpens
                    onTapped: {
                        const authorId = viewer.story.authorId
                        viewer.close()
                        AppRouter.push("/social-profile/" + encodeURIComponent(authorId))
                    }
                }
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                ToolButton {
                    objectName: "storyPause"
                    PlainToolTip { visible: parent.hovered; text: playback.paused ? "Tiếp tục phát" : "Tạm dừng" }
                    contentItem: VeskaIcon { name: playback.paused ? "play_arrow" : "pause"; color: "white" }
                    onClicked: playback.togglePause()
                }
                ToolButton {
                    objectName: "storyDelete"
                    visible: viewer.story.isOwn === true
                    PlainToolTip { visible: parent.hovered; text: "Xóa tin 24h này" }
                    contentItem: VeskaIcon { name: "delete"; color: "white" }
                    onClicked: playback.deleteCurrent()
                }
                ToolButton {
                    objectName: "storyClose"
                    contentItem: VeskaIcon { name: "close"; color: "white" }
                    onClicked: viewer.close()
                }
            }
        }
        Rectangle {
            objectName: "storyFloatingReaction"
            visible: playback.floatingReaction !== ""
            anchors.centerIn: parent
            width: 88
            height: 88
            radius: 44
            color: Qt.rgba(0, 0, 0, 0.55)
            scale: 0.6
            Text {
                anchors.centerIn: parent
                text: playback.floatingReaction
                textFormat: Text.PlainText
                font.pixelSize: 44
            }
            NumberAnimation on scale {
                id: grow
                running: false
                from: 0.6
                to: 1.5
                duration: 500
            }
            onVisibleChanged: {
                if (visible) {
                    grow.restart()
                    reactionClear.restart()
                }
            }
        }
        Rectangle {
            objectName: "storyCaptionBox"
            visible: viewer.story.kind !== "text" && (viewer.story.caption || "") !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: viewer.story.isOwn ? 28 : 112
            width: Math.min(parent.width - 32, captionText.implicitWidth + 24)
            height: captionText.implicitHeight + 16
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.6)
            Text {
                id: captionText
                objectName: "storyCaption"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.parent.width - 56)
                horizontalAlignment: Text.AlignHCenter
                text: viewer.story.caption || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        Column {
            objectName: "storyReplyBar"
            visible: playback.showsReplyBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 8
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: ["\u2764\uFE0F", "👍", "🔥", "😆", "😮", "👏"]
                    AbstractButton {
                        required property string modelData
                        required property int index
                        objectName: "storyReaction_" + index
                        implicitWidth: 40
                        implicitHeight: 40
                        background: Rectangle { radius: 20; color: Qt.rgba(1, 1, 1, 0.12) }
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 20
                        }
                        onClicked: playback.react(modelData)
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 8
                TextField {
                    id: reply
                    objectName: "storyReplyField"
                    width: parent.width - send.width - 8
                    placeholderText: "Gửi tin nhắn trả lời " + (viewer.story.authorName || "") + "..."
                    color: "white"
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.6)
                    font.family: Theme.fontFamily
                    background: Rectangle { radius: 20; color: Qt.rgba(1, 1, 1, 0.12); border.color: Qt.rgba(1, 1, 1, 0.3) }
                    onActiveFocusChanged: playback.replyFocused = activeFocus
                    onAccepted: playback.sendReply(text)
                    PlainPlaceholder { field: reply }
                }
                RoundButton {
                    id: send
                    objectName: "storyReplySend"
                    enabled: !playback.sending
                    highlighted: true
                    contentItem: Item {
                        implicitWidth: 20
                        implicitHeight: 20
                        BusyIndicator { anchors.fill: parent; visible: playback.sending; running: visible }
                        VeskaIcon { anchors.fill: parent; visible: !playback.sending; name: "send"; color: "white" }
                    }
                    onClicked: playback.sendReply(reply.text)
                }
            }
        }
    }
}
