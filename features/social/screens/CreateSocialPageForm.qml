import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The scrolling form of the create-page sheet.
ColumnLayout {
    id: form

    required property CreateSocialPageController controller
    required property var texts

    spacing: 10

    component Heading: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 6
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
        color: Theme.textPrimary
    }
    component FieldLabel: Text {
        Layout.leftMargin: 16
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textSecondary
    }

    FieldLabel { text: form.texts.pageNameLabel }
    FeedSheetTextField {
        id: nameField
        objectName: "pageName"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        placeholderText: form.texts.pageNameHint
        onTextChanged: form.controller.name = text
    }
    FieldLabel { text: form.texts.pageDescriptionLabel }
    FeedSheetTextArea {
        id: descriptionField
        objectName: "pageDescription"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.maximumHeight: 64
        placeholderText: form.texts.pageDescriptionHint
        onTextChanged: form.controller.description = text
    }

    Heading { text: form.texts.pageCategoryHeading }
    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 8
        Repeater {
            model: [{value: "COMPANY", key: "categoryCompany"}, {value: "ANNOUNCEMENT", key: "categoryAnnouncement"},
                    {value: "COMMUNITY", key: "categoryCommunity"}, {value: "PROJECT", key: "categoryProject"}]
            AppButton {
                required property var modelData
                objectName: "pageCategory_" + modelData.value
                checkable: true
                checked: form.controller.category === modelData.value
                text: form.texts[modelData.key]
                onClicked: {
                    form.controller.category = modelData.value
                    checked = Qt.binding(() => form.controller.category === modelData.value)
                }
            }
        }
    }

    Heading { text: form.texts.pageVisibilityHeading }
    SwitchDelegate {
        id: publicSwitch
        objectName: "pagePublic"
        Layout.fillWidth: true
        // Drawn by the content item; the style places the switch by it.
        text: checked ? form.texts.pagePublicTitle : form.texts.pagePrivateTitle
        checked: form.controller.isPublic
        onToggled: form.controller.isPublic = checked
        background: Rectangle { color: "transparent" }
        contentItem: ColumnLayout {
            spacing: 2
            Text {
                objectName: "pagePublicTitle"
                Layout.fillWidth: true
                Layout.rightMargin: publicSwitch.indicator.width + 8
                text: publicSwitch.checked ? form.texts.pagePublicTitle : form.texts.pagePrivateTitle
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                Layout.rightMargin: publicSwitch.indicator.width + 8
                text: publicSwitch.checked ? form.texts.pagePublicSubtitle : form.texts.pagePrivateSubtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
    }

    Heading { text: form.texts.pagePostingHeading }
    Repeater {
        model: [{value: "ADMINS_ONLY", title: "pageAdminsOnlyTitle", subtitle: "pageAdminsOnlySubtitle"},
                {value: "ALL_MEMBERS", title: "pageAllMembersTitle", subtitle: "pageAllMembersSubtitle"}]
        RadioDelegate {
            id: radio
            required property var modelData
            objectName: "pagePosting_" + modelData.value
            Layout.fillWidth: true
            text: form.texts[modelData.title]
            checked: form.controller.postingMode === modelData.value
            onClicked: form.controller.postingMode = modelData.value
            background: Rectangle { color: "transparent" }
            contentItem: ColumnLayout {
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    Layout.rightMargin: radio.indicator.width + 8
                    text: form.texts[radio.modelData.title]
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.rightMargin: radio.indicator.width + 8
                    text: form.texts[radio.modelData.subtitle]
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
        }
    }
    SwitchDelegate {
        objectName: "pageComments"
        Layout.fillWidth: true
        text: form.texts.pageCommentsSwitch
        checked: form.controller.allowComments
        onToggled: form.controller.allowComments = checked
        background: Rectangle { color: "transparent" }
        contentItem: Text {
            leftPadding: 6
            rightPadding: parent.indicator.width + 8
            text: parent.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.textPrimary
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.rightMargin: 16
        Heading { text: form.texts.pageMembersHeading }
        Text {
            objectName: "pageSelectedCount"
            visible: form.controller.selectedMembers.length > 0
            text: form.texts.pageSelectedPrefix + form.controller.selectedMembers.length
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: Theme.accentText
        }
    }
    FeedSheetTextField {
        id: memberSearch
        objectName: "pageMemberSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        leftPadding: 36
        placeholderText: form.texts.pageMemberSearchHint
        onTextChanged: form.controller.memberFilter = text
        VeskaIcon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "search"
            color: Theme.textSecondary
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
        implicitHeight: Math.min(200, Math.max(48, members.contentHeight + 2))
        radius: 8
        color: "transparent"
        border.color: Theme.border

        FeedSheetEmpty {
            objectName: "pageNoMembers"
            anchors.centerIn: parent
            width: parent.width - 24
            visible: form.controller.members.length === 0
            text: form.texts.noColleagues
        }
        ListView {
            id: members
            objectName: "pageMemberList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            model: form.controller.members
            delegate: FeedSheetRow {
                id: memberRow
                required property var modelData
                objectName: "pageMember_" + modelData.userId
                avatarUrl: modelData.avatarUrl
                title: modelData.name.length > 0 ? modelData.name : form.texts.colleagueFallback
                subtitle: modelData.userId
                trailingIcon: ""
                onClicked: form.controller.setMemberSelected(modelData.userId, !modelData.selected)
                Row {
                    spacing: 4
                    AppButton {
                        objectName: "pageEditorChip"
                        visible: memberRow.modelData.selected
                        flat: true
                        palette.buttonText: Theme.accentText
                        font.bold: memberRow.modelData.editor
                        checkable: true
                        checked: memberRow.modelData.editor
                        font.pixelSize: 11
                        text: memberRow.modelData.editor ? form.texts.pageEditorChip : form.texts.pageMemberChip
                        onClicked: form.controller.setEditor(memberRow.modelData.userId, !memberRow.modelData.editor)
                    }
                    CheckBox {
                        objectName: "pageMemberCheck"
                        checked: memberRow.modelData.selected
                        onClicked: form.controller.setMemberSelected(memberRow.modelData.userId, checked)
                    }
                }
            }
        }
    }
}
