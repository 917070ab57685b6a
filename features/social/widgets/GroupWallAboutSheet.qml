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

    // The wall as it was when the sheet opened; the sheet is not refreshed while open.
    property var shown: snapshot()

    function snapshot() {
        return {displayName: wall.displayName, avatarUrl: wall.avatarUrl, canManage: wall.canManage,
                aboutText: wall.aboutText, pageMode: wall.pageMode, categoryLabel: wall.categoryLabel,
                visibilityMode: wall.visibilityMode, postingMode: wall.postingMode, audienceLine: wall.audienceLine,
                texts: wall.texts}
    }
    function openSheet() {
        shown = snapshot()
        fraction = startFraction
        open()
    }

    startFraction: 0.72
    title: shown.displayName
    avatarName: shown.displayName
    avatarUrl: shown.avatarUrl
    titleActions: [
        AppButton {
            objectName: "aboutEdit"
            visible: sheet.shown.canManage
            flat: true
            text: sheet.shown.texts.aboutEdit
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
        text: sheet.shown.pageMode ? sheet.shown.texts.aboutSubtitle.arg(sheet.shown.categoryLabel)
                                  : sheet.shown.texts.aboutSubtitle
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
            GroupWallSectionTitle { icon: "notes"; text: sheet.shown.texts.aboutDescriptionTitle }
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
                    text: sheet.shown.aboutText !== "" ? sheet.shown.aboutText : sheet.shown.texts.aboutNoDescription
                    font.italic: sheet.shown.aboutText === ""
                    color: sheet.shown.aboutText === "" ? Theme.textSecondary : Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            GroupWallSectionTitle { icon: "shield"; text: sheet.shown.texts.aboutInfoTitle }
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
                        icon: sheet.shown.pageMode ? "campaign" : "groups"
                        title: sheet.shown.texts.aboutKindTitle
                        text: sheet.shown.pageMode ? sheet.shown.texts.aboutKindText.arg(sheet.shown.categoryLabel)
                                                  : sheet.shown.texts.aboutKindText
                    }
                    GroupWallInfoRow {
                        objectName: "aboutVisibility"
                        icon: sheet.shown.visibilityMode === "PUBLIC" ? "language" : "lock"
                        title: sheet.shown.texts.aboutVisibilityTitle
                        text: sheet.shown.texts[sheet.shown.visibilityMode === "PUBLIC" ? "aboutVisibilityPublic"
                                                                                     : "aboutVisibilityPrivate"]
                    }
                    GroupWallInfoRow {
                        objectName: "aboutPosting"
                        icon: sheet.shown.postingMode === "ADMINS_ONLY" ? "campaign" : "forum"
                        title: sheet.shown.texts.aboutPostingTitle
                        text: sheet.shown.texts[sheet.shown.postingMode === "ADMINS_ONLY" ? "aboutPostingAdmins"
                                                                                       : "aboutPostingOpen"]
                    }
                    GroupWallInfoRow {
                        objectName: "aboutAudience"
                        icon: "group"
                        divider: false
                        text: sheet.shown.audienceLine
                        AppButton {
                            objectName: "aboutSeeList"
                            flat: true
                            text: sheet.shown.texts.aboutSeeList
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
