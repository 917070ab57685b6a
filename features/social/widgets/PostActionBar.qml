import QtQuick
import Tessaly.App
import Tessaly.Widgets

// React, comment and share in three equal parts. A long press on react opens
// the reaction bar at the point pressed, in window coordinates.
Row {
    id: bar

    required property var reaction
    required property var labels

    signal reactTapped()
    signal reactPressed(point windowPoint)
    signal commentTapped()
    signal shareTapped()

    height: 44

    component Action: Item {
        id: action
        property alias objectNameOfLabel: caption.objectName
        property string iconName
        property alias text: caption.text
        property color tint: Theme.textSecondary
        property color iconTint: tint
        property bool bold: false
        property string emoji
        signal tapped()
        signal pressed(point windowPoint)
        width: bar.width / 3
        height: bar.height
        Row {
            anchors.centerIn: parent
            spacing: 6
            VeskaIcon {
                visible: action.emoji === ""
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: action.iconName
                color: action.iconTint
            }
            Text {
                visible: action.emoji !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: action.emoji
                textFormat: Text.PlainText
                font.family: Theme.emojiFontFamily
                font.pixelSize: 18
            }
            Text {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: action.tint
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: action.bold
            }
        }
        TapHandler {
            // A press held into a long press is not also a tap when it ends.
            property bool held: false
            onPressedChanged: if (pressed) held = false
            onTapped: if (!held) action.tapped()
            onLongPressed: {
                held = true
                action.pressed(action.mapToItem(null, point.pressPosition))
            }
        }
    }

    Action {
        objectName: "postReact"
        objectNameOfLabel: "postReactLabel"
        readonly property bool chosen: bar.reaction.chosen === true
        iconName: chosen ? "favorite" : "thumb_up_outline"
        emoji: chosen && !bar.reaction.heart ? bar.reaction.emoji : ""
        tint: chosen ? bar.reaction.color : Theme.textSecondary
        iconTint: chosen && bar.reaction.heart ? "#EF4444" : tint
        text: chosen ? bar.reaction.label : (bar.labels.like ?? "")
        bold: chosen
        onTapped: bar.reactTapped()
        onPressed: point => bar.reactPressed(point)
    }
    Action {
        objectName: "postComment"
        iconName: "chat_bubble_outline"
        text: bar.labels.comment ?? ""
        onTapped: bar.commentTapped()
    }
    Action {
        objectName: "postShare"
        iconName: "share"
        text: bar.labels.share ?? ""
        onTapped: bar.shareTapped()
    }
}
