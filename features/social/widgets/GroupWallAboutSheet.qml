import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// A read-only summary of the wall: its description, kind, visibility,
// posting rule and audience, as the screen had them when it opened.
GroupWallSheet {
    id: sheet
    objectName: "wallAboutSheet"

    required property GroupWallController wall

    signal editRequested()
    signal membersRequested()

    startFraction: 0.72
    title: wall.displayName
    avatarName: wall.displayName
    avatarUrl: wall.avatarUrl
    titleActions: [
        AppButton {
            objectName: "aboutEdit"
            visible: sheet.wall.canManage
            flat: true
            text: sheet.wall.texts.aboutEdit
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/edit.svg"
            onClicked: {
                sheet.close()
                sheet.editRequested()
            }
        }
    ]

    Text {
        objectName: "aboutSubtitle"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.bottomMargin: 8
        text: sheet.wall.pageMode ? sheet.wall.texts.aboutSubtitle.arg(sheet.wall.categoryLabel)
                                  : sheet.wall.texts.aboutSubtitle
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentHeight: content.implicitHeight + 24
        ColumnLayout {
            id: content
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10
            GroupWallSectionTitle { icon: "notes"; text: sheet.wall.texts.aboutDescriptionTitle }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: aboutText.implicitHeight + 20
                radius: 12
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F8FAFC"
                TextEdit {
                    id: aboutText
                    objectName: "aboutText"
                    x: 10
                    y: 10
                    width: parent.width - 20
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: sheet.wall.aboutText !== "" ? sheet.wall.aboutText : sheet.wall.texts.aboutNoDescription
                    font.italic: sheet.wall.aboutText === ""
                    color: sheet.wall.aboutText === "" ? Theme.textSecondary : Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            GroupWallSectionTitle { icon: "shield"; text: sheet.wall.texts.aboutInfoTitle }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 8
                radius: 12
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F8FAFC"
                ColumnLayout {
                    id: rows
                    x: 0
                    y: 4
                    width: parent.width
                    spacing: 0
                    GroupWallInfoRow {
                        objectName: "aboutKind"
                        icon: sheet.wall.pageMode ? "campaign" : "groups"
                        title: sheet.wall.texts.aboutKindTitle
                        text: sheet.wall.pageMode ? sheet.wall.texts.aboutKindText.arg(sheet.wall.categoryLabel)
                                                  : sheet.wall.texts.aboutKindText
                    }
                    GroupWallInfoRow {
                        objectName: "aboutVisibility"
                        icon: sheet.wall.visibilityMode === "PUBLIC" ? "language" : "lock"
                        title: sheet.wall.texts.aboutVisibilityTitle
                        text: sheet.wall.texts[sheet.wall.visibilityMode === "PUBLIC" ? "aboutVisibilityPublic"
                                                                                     : "aboutVisibilityPrivate"]
                    }
                    GroupWallInfoRow {
                        objectName: "aboutPosting"
                        icon: sheet.wall.postingMode === "ADMINS_ONLY" ? "campaign" : "forum"
                        title: sheet.wall.texts.aboutPostingTitle
                        text: sheet.wall.texts[sheet.wall.postingMode === "ADMINS_ONLY" ? "aboutPostingAdmins"
                                                                                       : "aboutPostingOpen"]
                    }
                    GroupWallInfoRow {
                        objectName: "aboutAudience"
                        icon: "group"
                        divider: false
                        text: sheet.wall.audienceLine
                        AppButton {
                            objectName: "aboutSeeList"
                            flat: true
                            text: sheet.wall.texts.aboutSeeList
                            onClicked: {
                                sheet.close()
                                sheet.membersRequested()
                            }
                        }
                    }
                }
            }
        }
    }
}
