import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The manager's settings of the wall: name, description, category,
// visibility, posting mode and comments, sent together on save.
GroupWallSheet {
    id: sheet
    objectName: "wallSettingsSheet"

    required property GroupWallController wall
    readonly property GroupWallSettingsController controller: settings

    function openSheet() {
        settings.capture()
        nameField.text = settings.name
        descriptionField.text = settings.description
        fraction = startFraction
        open()
    }

    startFraction: 0.85
    minFraction: 0.55
    maxFraction: 0.95
    title: wall.texts.settingsTitle

    GroupWallSettingsController {
        id: settings
        wall: sheet.wall
        onCloseRequested: sheet.close()
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentHeight: form.implicitHeight + 24
        ColumnLayout {
            id: form
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10

            TextField {
                id: nameField
                objectName: "settingsNameField"
                Layout.fillWidth: true
                placeholderText: sheet.wall.texts.settingsName
                onTextEdited: settings.name = text
                PlainPlaceholder { field: nameField }
            }
            Text {
                text: sheet.wall.texts.settingsDescription
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            TextArea {
                id: descriptionField
                objectName: "settingsDescriptionField"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(64, implicitHeight)
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: sheet.wall.texts.settingsDescriptionHint
                onTextChanged: settings.description = text
                PlainPlaceholder { field: descriptionField }
            }

            GroupWallSectionTitle { icon: "article"; text: sheet.wall.texts.settingsCategory }
            Flow {
                objectName: "settingsCategories"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{key: "COMPANY", label: "categoryCompany"}, {key: "ANNOUNCEMENT", label: "categoryAnnouncement"},
                            {key: "COMMUNITY", label: "categoryCommunity"}, {key: "PROJECT", label: "categoryProject"}]
                    delegate: AppButton {
                        required property var modelData
                        objectName: "settingsCategory_" + modelData.key
                        checkable: false
                        checked: settings.category === modelData.key
                        highlighted: checked
                        text: sheet.wall.texts[modelData.label]
                        onClicked: settings.category = modelData.key
                    }
                }
            }

            GroupWallSectionTitle { icon: "visibility"; text: sheet.wall.texts.settingsVisibility }
            GroupWallRadioRow {
                objectName: "settingsVisibility_PUBLIC"
                checked: settings.visibilityMode === "PUBLIC"
                title: sheet.wall.texts.visibilityPublicTitle
                body: sheet.wall.texts.visibilityPublicBody
                onChosen: settings.visibilityMode = "PUBLIC"
            }
            GroupWallRadioRow {
                objectName: "settingsVisibility_PRIVATE"
                checked: settings.visibilityMode === "PRIVATE"
                title: sheet.wall.texts.visibilityPrivateTitle
                body: sheet.wall.texts.visibilityPrivateBody
                onChosen: settings.visibilityMode = "PRIVATE"
            }

            GroupWallSectionTitle { icon: "campaign"; text: sheet.wall.texts.settingsPosting }
            GroupWallRadioRow {
                objectName: "settingsPosting_ADMINS_ONLY"
                checked: settings.postingMode === "ADMINS_ONLY"
                title: sheet.wall.texts.postingAdminsTitle
                body: sheet.wall.texts.postingAdminsBody
                onChosen: settings.postingMode = "ADMINS_ONLY"
            }
            GroupWallRadioRow {
                objectName: "settingsPosting_ALL_MEMBERS"
                checked: settings.postingMode === "ALL_MEMBERS"
                title: sheet.wall.texts.postingOpenTitle
                body: sheet.wall.texts.postingOpenBody
                onChosen: settings.postingMode = "ALL_MEMBERS"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: sheet.wall.texts.commentsSwitch
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                    Text {
                        objectName: "settingsCommentsHint"
                        Layout.fillWidth: true
                        text: sheet.wall.texts[settings.allowComments ? "commentsOn" : "commentsOff"]
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Switch {
                    objectName: "settingsCommentsSwitch"
                    checked: settings.allowComments
                    onToggled: {
                        settings.allowComments = checked
                        checked = Qt.binding(() => settings.allowComments)
                    }
                }
            }
        }
    }
    AppButton {
        objectName: "settingsSaveButton"
        Layout.fillWidth: true
        Layout.margins: 12
        highlighted: true
        enabled: !settings.saving
        text: sheet.wall.texts.settingsSave
        icon.source: settings.saving ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/check_circle.svg"
        onClicked: settings.save()
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            width: 16
            height: 16
            visible: settings.saving
            running: visible
        }
    }
}
