import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// What a bubble shows inside its frame, by the message's kind.
Column {
    id: content

    // The row's bubble map (kind, cards, caption, file facts).
    property var bubble: ({})
    property string kind: bubble.kind || "text"
    property string eventId
    property string roomId
    property string body
    property bool own: false
    property real maxWidth: 400
    property string highlightQuery

    signal keyRequested()
    signal downloadRequested(string fileName, string mediaUrl)
    signal aiRequested(string fileName)
    signal mediaViewerRequested(string fileName)
    signal linkRequested(url link)
    signal contextMenuRequested(point globalPosition)
    signal profileRequested(string userId)

    spacing: 4

    // One card item for the kinds that have one: rows of plain text make none.
    Loader {
        id: card
        active: sourceComponent !== null
        visible: active
        sourceComponent: {
            switch (content.kind) {
            case "redacted": return redactedCard
            case "undecryptable": return failureCard
            case "image": return imageCard
            case "video": return videoCard
            case "audio": return voiceCard
            case "file":
            case "forwardedFile": return fileCard
            case "location": return locationCard
            case "poll": return pollCard
            case "task": return taskCard
            default: return null
            }
        }
    }
    VeskaMentionText {
        id: bodyText
        objectName: content.kind === "text" ? "bubbleText" : "bubbleCaption"
        readonly property string shown: content.kind === "text" ? content.body
                                      : (content.kind === "image" || content.kind === "video" || content.kind === "file")
                                        ? (content.bubble.caption || "") : ""
        visible: shown.length > 0
        width: Math.min(implicitWidth, content.maxWidth)
        text: shown
        roomId: content.roomId
        isOwnMessage: content.own
        highlightQuery: content.kind === "text" ? content.highlightQuery : ""
        onSecondaryClicked: position => content.contextMenuRequested(position)
        onUserProfileRequested: userId => content.profileRequested(userId)
    }

    Component {
        id: redactedCard
        Row {
            objectName: "redactedBubble"
            spacing: 4
            VeskaIcon { width: 14; height: 14; name: "block"; color: Theme.textTertiary; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "redactedText"
                text: "Tin nhắn đã được thu hồi"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.italic: true
                color: Theme.textTertiary
            }
        }
    }

    Component {
        id: failureCard
        DecryptionFailureBubble {
            failureKind: content.bubble.failureKind || ""
            senderMismatch: content.bubble.authenticity === "senderMismatch"
            onRequestKey: content.keyRequested()
        }
    }

    Component {
        id: imageCard
        MatrixImageWidget {
            roomId: content.roomId
            eventId: content.eventId
            fileName: content.bubble.fileName || ""
            mediaWidth: content.bubble.mediaWidth
            mediaHeight: content.bubble.mediaHeight
            maxWidth: content.maxWidth
            onViewerRequested: (eventId, roomId, name) => content.mediaViewerRequested(name)
        }
    }

    Component {
        id: videoCard
        VideoBubble {
            width: implicitWidth
            maxWidth: content.maxWidth
            roomId: content.roomId
            eventId: content.eventId
            fileName: content.bubble.videoFileName || ""
            sizeText: content.bubble.videoSizeText || ""
            mediaUrl: content.bubble.mediaUrl || ""
        }
    }

    Component {
        id: voiceCard
        VoiceWaveformPlayer {
            width: Math.max(230, Math.min(320, content.maxWidth))
            roomId: content.roomId
            eventId: content.eventId
            bubble: content.bubble
            own: content.own
        }
    }

    Component {
        id: fileCard
        FileCard {
            readonly property var forwardedCard: content.bubble.forwarded || ({})
            width: Math.min(implicitWidth, content.maxWidth)
            own: content.own
            forwarded: content.kind === "forwardedFile"
            eventId: content.eventId
            fileName: forwarded ? forwardedCard.fileName : content.bubble.fileName
            sizeText: content.bubble.fileSizeText || ""
            claimedForwarder: forwarded ? forwardedCard.claimedForwarder : ""
            onDownloadRequested: content.downloadRequested(fileName, forwarded ? forwardedCard.mediaUrl : content.bubble.mediaUrl)
            onAiRequested: content.aiRequested(fileName)
        }
    }

    Component {
        id: locationCard
        LocationCard {
            readonly property var location: content.bubble.location || ({})
            width: Math.min(implicitWidth, content.maxWidth)
            own: content.own
            title: location.title || ""
            coordinatesText: location.coordinatesText || ""
            link: location.link || ""
            onLinkRequested: link => content.linkRequested(link)
        }
    }

    Component {
        id: pollCard
        PollBubbleCard {
            width: Math.min(implicitWidth, content.maxWidth)
            roomId: content.roomId
            eventId: content.eventId
            pollJson: content.bubble.pollJson || ""
        }
    }

    Component {
        id: taskCard
        TaskBubbleCard {
            width: Math.min(implicitWidth, content.maxWidth)
            roomId: content.roomId
            eventId: content.eventId
            taskJson: content.bubble.taskJson || ""
        }
    }
}
