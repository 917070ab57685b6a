import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The author's avatar and name, the group chip, the tagged colleagues, the
// age with the visibility icon and the place, and the more button.
Item {
    id: header

    required property PostCardController controller
    required property var labels
    readonly property var facts: controller.header

    signal moreRequested()
    signal groupRequested()

    implicitHeight: Math.max(42, lines.implicitHeight)

    function openProfile(userId) {
        if (userId !== "")
            AppRouter.push("/user/" + encodeURIComponent(userId))
    }

    VeskaAvatar {
        id: avatar
        objectName: "postAvatar"
        size: 42
        avatarUrl: header.facts.avatarUrl ?? ""
        name: header.facts.name ?? ""
        TapHandler { onTapped: header.openProfile(header.controller.authorId) }
    }

    Column {
        id: lines
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: more.left
        anchors.rightMargin: 4
        spacing: 3

        Flow {
            width: parent.width
            spacing: 6
            Text {
                objectName: "postAuthor"
                width: Math.min(implicitWidth, lines.width - (verified.visible ? 22 : 0))
                text: header.facts.name ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                TapHandler { onTapped: header.openProfile(header.controller.authorId) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            VeskaIcon {
                id: verified
                objectName: "postVerified"
                visible: header.facts.verified === true
                width: 16
                height: 16
                name: "verified_user"
                color: Theme.primary
            }
            Rectangle {
                objectName: "postGroupChip"
                visible: (header.facts.groupId ?? "") !== ""
                height: 22
                width: chipRow.implicitWidth + 12
                radius: 11
                color: Qt.alpha(Theme.primary, 0.12)
                Row {
                    id: chipRow
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    VeskaIcon { width: 12; height: 12; anchors.verticalCenter: parent.verticalCenter; name: "play_arrow"; color: Theme.primary }
                    VeskaIcon {
                        objectName: "postGroupIcon"
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: header.facts.groupIsPage === true ? "flag" : "groups"
                        color: Theme.primary
                    }
                    Text {
                        objectName: "postGroupName"
                        width: Math.min(implicitWidth, 150)
                        text: header.facts.groupName ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
                TapHandler { onTapped: header.groupRequested() }
            }
        }

        Flow {
            objectName: "postTagged"
            visible: (header.facts.tagged ?? []).length > 0
            width: parent.width
            Text {
                text: header.labels.withTagged ?? ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Repeater {
                model: header.facts.tagged ?? []
                Text {
                    required property var modelData
                    required property int index
                    objectName: "postTagged_" + modelData.userId
                    text: modelData.name + (index < (header.facts.tagged ?? []).length - 1 ? ", " : "")
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    TapHandler { onTapped: header.openProfile(modelData.userId) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }

        Row {
            width: parent.width
            spacing: 5
            Text {
                objectName: "postTime"
                anchors.verticalCenter: parent.verticalCenter
                text: header.facts.timeText ?? ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "•"; color: Theme.textSecondary; font.pixelSize: 12 }
            VeskaIcon {
                objectName: "postVisibility"
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: header.facts.visibilityIcon ?? "language"
                color: Theme.textSecondary
            }
            Text {
                visible: place.visible
                anchors.verticalCenter: parent.verticalCenter
                text: "•"
                color: Theme.textSecondary
                font.pixelSize: 12
            }
            Text {
                id: place
                objectName: "postLocation"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, lines.width - x))
                text: header.facts.location ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    ToolButton {
        id: more
        objectName: "postMore"
        anchors.right: parent.right
        anchors.top: parent.top
        width: 36
        height: 36
        contentItem: VeskaIcon { name: "more_horiz"; color: Theme.textSecondary }
        onClicked: header.moreRequested()
    }
}
