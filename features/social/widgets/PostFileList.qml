import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The files of a post, one row each; a tap saves a homeserver file to the
// Downloads folder (offering to open a picture or film) or opens a web link.
Column {
    id: list

    property string postId

    spacing: 8

    PostFileListState {
        id: filesState
        postId: list.postId
        languageCode: L10n.languageCode
    }
    PostRegionLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    SocialFileLinkOpener {
        id: opener
        languageCode: L10n.languageCode
        onToastRequested: (text, icon) => {
            if (list.visible)
                VeskaToast.show(list, text, icon)
        }
        onOpenOffered: savedName => {
            openPrompt.savedName = savedName
            openPrompt.open()
        }
    }

    Repeater {
        model: filesState.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "postFileRow" + index
            width: list.width
            height: 66
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: Theme.border

            Rectangle {
                id: badge
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 42
                height: 42
                radius: 10
                color: Qt.rgba(row.modelData.badgeColor.r, row.modelData.badgeColor.g, row.modelData.badgeColor.b, 0.14)
                Column {
                    anchors.centerIn: parent
                    spacing: 1
                    VeskaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 18
                        height: 18
                        name: row.modelData.badgeIcon
                        color: row.modelData.badgeColor
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: row.modelData.badgeLabel
                        textFormat: Text.PlainText
                        color: row.modelData.badgeColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 9
                        font.weight: Font.ExtraBold
                    }
                }
            }
            Column {
                x: badge.x + badge.width + 12
                width: download.x - x - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "postFileTitle"
                    width: parent.width
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "postFileSubtitle"
                    width: parent.width
                    text: row.modelData.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Rectangle {
                id: download
                x: parent.width - width - 12
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                radius: 8
                color: Theme.accentSurface
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "download"
                    color: Theme.primary
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: opener.open(row.modelData.title, row.modelData.url)
            }
        }
    }

    Popup {
        id: openPrompt
        objectName: "postFileOpenPrompt"
        property string savedName
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 320
        padding: 20
        onClosed: opener.forgetSaved()
        contentItem: Column {
            spacing: 12
            Text {
                width: openPrompt.availableWidth
                text: labels.texts.openSavedTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Text {
                width: openPrompt.availableWidth
                text: openPrompt.savedName + "\n" + labels.texts.openSavedBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                AppButton {
                    objectName: "postFileOpenLater"
                    text: labels.texts.notNow
                    flat: true
                    onClicked: openPrompt.close()
                }
                AppButton {
                    objectName: "postFileOpenNow"
                    text: labels.texts.open
                    onClicked: {
                        opener.openSaved()
                        openPrompt.close()
                    }
                }
            }
        }
    }
}
