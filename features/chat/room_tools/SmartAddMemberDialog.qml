import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Invites people into a room: colleagues met in other rooms, the user
// directory, or an account typed by its id. Open it with show().
Popup {
    id: dialog
    objectName: "smartAddMemberDialog"

    property string roomId
    // Where the outcome's snack bars show; the dialog's parent without one.
    property Item feedbackContext
    // SmartAddMemberController, or a test's own.
    property var controller: ownController

    function show() {
        controller.reload()
        search.text = ""
        open()
        search.forceActiveFocus()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: dialog.controller.inviting ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 20
    width: Math.min(parent ? parent.width - 32 : 540, 540)
    background: Rectangle { radius: 16; color: Theme.surface }

    SmartAddMemberController {
        id: ownController
        roomId: dialog.roomId
    }
    Connections {
        target: dialog.controller
        function onSearchCleared() { search.text = "" }
        function onInvited(succeeded, failedNames) {
            if (!dialog.opened)
                return
            const context = dialog.feedbackContext ? dialog.feedbackContext : dialog.parent
            dialog.close()
            if (succeeded > 0)
                SnackBar.show(context, "Đã gửi lời mời tham gia tới " + succeeded + " thành viên", 3000)
            if (failedNames.length > 0)
                SnackBar.showError(context, "Không thể mời: " + failedNames.join(", "), 4000)
        }
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            spacing: 8
            VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "person_add"; color: Theme.primary }
            Text {
                objectName: "smartAddMemberTitle"
                Layout.fillWidth: true
                text: "Thêm thành viên mới"
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 480
            spacing: 8

            TextField {
                id: search
                objectName: "smartAddMemberSearch"
                Layout.fillWidth: true
                placeholderText: "Nhập tên, mã NV (NV3865, NV7051...), username..."
                leftPadding: 32
                rightPadding: 36
                onTextChanged: dialog.controller.searchText = text
                VeskaIcon {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 18
                    implicitHeight: 18
                    name: "search"
                    color: Theme.textSecondary
                }
                ToolButton {
                    objectName: "smartAddMemberClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text.length > 0
                    text: "✕"
                    onClicked: search.clear()
                }
            }
            // The people chosen, one chip each in a row that scrolls sideways:
            // only the chips in sight are made, however many were chosen.
            ListView {
                objectName: "smartAddMemberChips"
                visible: dialog.controller.selectedCount > 0
                Layout.fillWidth: true
                Layout.preferredHeight: 26
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                reuseItems: true
                // No current chip: the view would take the keyboard from the search.
                onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
                boundsBehavior: Flickable.StopAtBounds
                model: KeyedRows {
                    keyField: "userId"
                    rows: dialog.controller.selectedRows
                }
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "smartAddMemberChip_" + index
                    height: 26
                    // Known from the texts at once, not at the row's first layout,
                    // so that the list places the chips right from the start.
                    width: 18 + chipName.implicitWidth + chipClose.implicitWidth + 2 * chipRow.spacing + 12
                    radius: 13
                    color: Theme.accentSurface
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        VeskaAvatar { size: 18; avatarUrl: chip.modelData.avatarUrl; name: chip.modelData.name }
                        Text {
                            id: chipName
                            objectName: "smartAddMemberChipName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.name
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.bodySmall
                        }
                        Text {
                            id: chipClose
                            anchors.verticalCenter: parent.verticalCenter
                            text: "✕"
                            color: Theme.textSecondary
                            font.pixelSize: 11
                            TapHandler { onTapped: dialog.controller.removeSelected(chip.modelData.userId) }
                        }
                    }
                }
            }
            Rectangle {
                visible: dialog.controller.selectedCount > 0
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.border
            }
            ItemDelegate {
                objectName: "smartAddMemberTyped"
                visible: dialog.controller.offersTypedAccount
                Layout.fillWidth: true
                onClicked: dialog.controller.selectTypedAccount()
                background: Rectangle { radius: 8; color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10) }
                contentItem: RowLayout {
                    spacing: 8
                    VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "alternate_email"; color: Theme.primary }
                    Text {
                        objectName: "smartAddMemberTypedText"
                        Layout.fillWidth: true
                        text: "Mời tài khoản: \"" + search.text.trim() + "\""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.accentText
                        font: Theme.bodyMedium
                    }
                    VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "add"; color: Theme.primary }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ColumnLayout {
                    objectName: "smartAddMemberEmpty"
                    anchors.centerIn: parent
                    visible: dialog.controller.shownRows.length === 0
                    VeskaIcon {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 36
                        implicitHeight: 36
                        name: "person_outline"
                        color: Theme.textTertiary
                    }
                    Text {
                        text: "Không tìm thấy nhân sự phù hợp"
                        color: Theme.textSecondary
                        font: Theme.bodyMedium
                    }
                }
                ListView {
                    objectName: "smartAddMemberList"
                    anchors.fill: parent
                    clip: true
                    reuseItems: true
                    onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
                    // A tick changes its own row, not the whole list.
                    model: KeyedRows {
                        keyField: "userId"
                        rows: dialog.controller.shownRows
                    }
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "smartAddMemberRow_" + index
                        width: ListView.view.width
                        onClicked: dialog.controller.toggle(modelData.userId)
                        background: Rectangle {
                            radius: 8
                            color: row.modelData.selected ? Qt.rgba(0.16, 0.47, 0.95, 0.12) : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            VeskaAvatar { size: 36; avatarUrl: row.modelData.avatarUrl; name: row.modelData.name }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text {
                                    objectName: "smartAddMemberRowName"
                                    Layout.fillWidth: true
                                    text: row.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: row.modelData.member ? Theme.textTertiary : Theme.textPrimary
                                    font: Theme.bodyMedium
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.userId
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: Theme.textSecondary
                                    font: Theme.bodySmall
                                }
                            }
                            CheckBox {
                                objectName: "smartAddMemberRowCheck"
                                visible: !row.modelData.member
                                checked: row.modelData.selected
                                onClicked: dialog.controller.toggle(row.modelData.userId)
                            }
                            Rectangle {
                                objectName: "smartAddMemberRowMember"
                                visible: row.modelData.member
                                radius: 8
                                color: Theme.border
                                implicitWidth: memberBadge.implicitWidth + 12
                                implicitHeight: memberBadge.implicitHeight + 6
                                Text {
                                    id: memberBadge
                                    anchors.centerIn: parent
                                    text: "Đã trong nhóm"
                                    color: Theme.textSecondary
                                    font: Theme.labelSmall
                                }
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            MessageDialogButton {
                objectName: "smartAddMemberCancel"
                text: "Hủy"
                enabled: !dialog.controller.inviting
                onClicked: dialog.close()
            }
            MessageDialogButton {
                objectName: "smartAddMemberInvite"
                highlighted: true
                enabled: !dialog.controller.inviting && dialog.controller.selectedCount > 0
                text: dialog.controller.selectedCount === 0 ? "Mời vào phòng"
                                                            : "Mời vào phòng (" + dialog.controller.selectedCount + ")"
                onClicked: dialog.controller.inviteSelected()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: dialog.controller.inviting
                    running: visible
                }
            }
        }
    }
}
