import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The wall's members with their roles; the owner appoints and removes editors.
GroupWallSheet {
    id: sheet
    objectName: "wallMembersSheet"

    required property GroupWallController wall
    readonly property GroupWallMembersController controller: members

    signal inviteRequested()
    signal profileRequested(string userId)

    function openSheet() {
        members.capture()
        search.text = ""
        fraction = startFraction
        open()
    }

    title: members.title
    titleActions: [
        AppButton {
            objectName: "membersInviteMore"
            visible: members.isManager
            flat: true
            text: sheet.wall.texts.inviteMore
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/person_add.svg"
            onClicked: {
                sheet.close()
                sheet.inviteRequested()
            }
        }
    ]

    GroupWallMembersController {
        id: members
        wall: sheet.wall
        searchText: search.text
    }

    GroupWallSearchField {
        id: search
        Layout.fillWidth: true
        Layout.margins: 12
        hint: sheet.wall.texts.memberSearchHint
    }
    Text {
        objectName: "membersNoMatch"
        visible: members.rows.length === 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: sheet.wall.texts.noMemberMatch
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
    ListView {
        objectName: "membersList"
        visible: members.rows.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: members.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            objectName: "memberRow_" + modelData.userId
            width: ListView.view.width
            height: 64
            color: "transparent"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
            TapHandler {
                onTapped: {
                    sheet.close()
                    sheet.profileRequested(row.modelData.userId)
                }
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10
                VeskaAvatar { size: 42; avatarUrl: row.modelData.avatarUrl; name: row.modelData.name }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            objectName: "memberName"
                            Layout.fillWidth: true
                            text: row.modelData.shownName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                        }
                        Rectangle {
                            objectName: "memberBadge"
                            property alias text: badgeText.text
                            visible: row.modelData.badge !== ""
                            implicitWidth: badgeText.implicitWidth + 12
                            implicitHeight: badgeText.implicitHeight + 4
                            radius: height / 2
                            color: row.modelData.role === "owner" ? "#FEF3C7" : "#DBEAFE"
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: row.modelData.badge
                                textFormat: Text.PlainText
                                color: row.modelData.role === "owner" ? "#B45309" : "#1D4ED8"
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.bold: true
                            }
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.userId
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                GroupWallIconButton {
                    id: roleButton
                    objectName: "memberRoleMenu"
                    visible: row.modelData.roleAction !== ""
                    iconName: "admin_panel_settings"
                    tip: sheet.wall.texts.roleMenuTooltip
                    onClicked: roleMenu.open()
                    Menu {
                        id: roleMenu
                        objectName: "memberRoleMenuPopup"
                        AppMenuItem {
                            objectName: "memberRoleEntry"
                            text: row.modelData.roleActionLabel
                            onTriggered: members.chooseRole(row.modelData.userId)
                        }
                    }
                }
                AppButton {
                    objectName: "memberWallButton"
                    text: sheet.wall.texts.personalWall
                    onClicked: {
                        sheet.close()
                        sheet.profileRequested(row.modelData.userId)
                    }
                }
            }
        }
    }
}
