import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The small row on a bubble's corner: reply, like, heart and, for the
// selected message, more options. Like and heart take back a reaction the
// user already gave.
Row {
    id: quick
    objectName: "quickReactionRow"

    property var myReactions: []
    // A short text in a pill before the buttons; the bubble sets none.
    property string label
    property bool showMore: false
    readonly property bool liked: myReactions.indexOf("👍") >= 0
    readonly property bool hearted: myReactions.indexOf("❤️") >= 0 || myReactions.indexOf("❤") >= 0

    signal reactionRequested(string key)
    signal replyRequested()
    signal moreRequested()

    spacing: 4

    Rectangle {
        visible: quick.label.length > 0
        height: 24
        width: labelText.implicitWidth + 12
        radius: 12
        color: Theme.surface
        Text {
            id: labelText
            anchors.centerIn: parent
            text: quick.label
            textFormat: Text.PlainText
            font: Theme.labelSmall
            color: Theme.textSecondary
        }
    }
    QuickReactionButton {
        objectName: "quickReply"
        icon: "reply"
        tip: "Trả lời"
        onActivated: quick.replyRequested()
    }
    QuickReactionButton {
        objectName: "quickLike"
        icon: quick.liked ? "thumb_up" : "thumb_up_outline"
        tint: quick.liked ? Theme.primary : Theme.textSecondary
        fill: quick.liked ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15) : Theme.surface
        tip: quick.liked ? "Bỏ thích (👍)" : "Thích"
        onActivated: quick.reactionRequested("👍")
    }
    QuickReactionButton {
        objectName: "quickHeart"
        icon: quick.hearted ? "favorite" : "favorite_border"
        tint: quick.hearted ? "#EF4444" : Theme.textSecondary
        fill: quick.hearted ? Qt.rgba(0.937, 0.267, 0.267, 0.15) : Theme.surface
        tip: quick.hearted ? "Bỏ tim (❤️)" : "Thả tim"
        onActivated: quick.reactionRequested("❤️")
    }
    QuickReactionButton {
        objectName: "quickMore"
        visible: quick.showMore
        icon: "more_horiz"
        tip: "Tuỳ chọn khác"
        onActivated: quick.moreRequested()
    }
}
