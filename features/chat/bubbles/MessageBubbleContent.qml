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

    // Binds a card loaded by address to the row, as the card's declaration
    // in place would.
    function bindCard(item) {
        const bind = (name, value) => item[name] = Qt.binding(value)
        switch (content.kind) {
        case "video":
            bind("maxWidth", () => content.maxWidth)
            bind("roomId", () => content.roomId)
            bind("eventId", () => content.eventId)
            bind("fileName", () => content.bubble.videoFileName || "")
            bind("sizeText", () => content.bubble.videoSizeText || "")
            bind("mediaUrl", () => content.bubble.mediaUrl || "")
            break
        case "audio":
            bind("width", () => Math.max(230, Math.min(320, content.maxWidth)))
            bind("roomId", () => content.roomId)
            bind("eventId", () => content.eventId)
            bind("bubble", () => content.bubble)
            bind("own", () => content.own)
            break
        case "file":
        case "forwardedFile": {
            const forwarded = () => content.kind === "forwardedFile"
            const facts = () => forwarded() ? content.bubble.forwarded || ({}) : content.bubble
            bind("width", () => Math.min(item.implicitWidth, content.maxWidth))
            bind("own", () => content.own)
            bind("forwarded", forwarded)
            bind("eventId", () => content.eventId)
            bind("fileName", () => facts().fileName || "")
            bind("sizeText", () => content.bubble.fileSizeText || "")
            bind("claimedForwarder", () => forwarded() ? facts().claimedForwarder || "" : "")
            item.downloadRequested.connect(() => content.downloadRequested(item.fileName, facts().mediaUrl))
            item.aiRequested.connect(() => content.aiRequested(item.fileName))
            break
        }
        case "location": {
            const location = () => content.bubble.location || ({})
            bind("width", () => Math.min(item.implicitWidth, content.maxWidth))
            bind("own", () => content.own)
            bind("title", () => location().title || "")
            bind("coordinatesText", () => location().coordinatesText || "")
            bind("link", () => location().link || "")
            item.linkRequested.connect(link => content.linkRequested(link))
            break
        }
        case "poll":
        case "task":
            bind("width", () => Math.min(item.implicitWidth, content.maxWidth))
            bind("roomId", () => content.roomId)
            bind("eventId", () => content.eventId)
            if (content.kind === "poll")
                bind("pollJson", () => content.bubble.pollJson || "")
            else
                bind("taskJson", () => content.bubble.taskJson || "")
            break
        }
    }

    // The cards of the common kinds are made in place; the rarer ones load
    // by address on their first use, so that their files and the modules
    // they import (multimedia for the video) are not compiled with every
    // room screen. Rows of plain text make none.
    Loader {
        id: card
        active: sourceComponent !== null
        visible: active
        sourceComponent: {
            switch (content.kind) {
            case "redacted": return redactedCard
            case "undecryptable": return failureCard
            case "image": return imageCard
            default: return null
            }
        }
    }
    Loader {
        id: rareCard
        readonly property string file: ({
            video: "../media_viewer/VideoBubble.qml",
            audio: "../voice/VoiceWaveformPlayer.qml",
            file: "FileCard.qml",
            forwardedFile: "FileCard.qml",
            location: "LocationCard.qml",
            poll: "../polls_tasks/PollBubbleCard.qml",
            task: "../polls_tasks/TaskBubbleCard.qml"
        })[content.kind] || ""
        active: file.length > 0
        visible: active
        source: file
        onLoaded: content.bindCard(item)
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
}
