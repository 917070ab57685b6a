import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A group's name, counts and people, with the complete member list on
// request. Invited and banned users are listed apart from the members.
Rectangle {
    id: screen
    objectName: "groupInfoScreen"

    property string roomId
    // GroupInfoController, or a test's own.
    property var controller: ownController

    color: Theme.background

    GroupInfoController {
        id: ownController
        roomId: screen.roomId
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Thông tin nhóm"
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: body
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            ColumnLayout {
                objectName: "groupInfoHeader"
                Layout.fillWidth: true
                spacing: 6
                Accessible.role: Accessible.Heading
                Accessible.name: screen.controller.title
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 72
                    height: 72
                    radius: 36
                    color: Theme.accentSurface
                    VeskaIcon { anchors.centerIn: parent; implicitWidth: 36; implicitHeight: 36; name: "groups"; color: Theme.primary }
                }
                Text {
                    objectName: "groupInfoTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font: Theme.titleLarge
                }
                Text {
                    objectName: "groupInfoSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.subtitle
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font: Theme.bodyMedium
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: card.implicitHeight + 24
                radius: 12
                color: Theme.surface
                border.color: Theme.border

                ColumnLayout {
                    id: card
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8

                    Text { text: "Thành viên"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text {
                        objectName: "groupInfoMemberLabel"
                        text: screen.controller.memberLabel
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodyMedium
                    }
                    Text {
                        objectName: "groupInfoLoadedLine"
                        visible: screen.controller.offersFullLoad
                        text: screen.controller.loadedLine
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    MessageDialogButton {
                        objectName: "groupInfoLoadAll"
                        visible: screen.controller.offersFullLoad
                        enabled: !screen.controller.loading
                        text: screen.controller.loading ? "Đang tải thành viên…" : "Tải đầy đủ thành viên"
                        onClicked: screen.controller.loadFullMembers()
                    }
                    Text {
                        objectName: "groupInfoError"
                        Layout.fillWidth: true
                        visible: screen.controller.error !== ""
                        text: screen.controller.error
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.error
                        font: Theme.bodySmall
                    }
                    GroupInfoPeople {
                        objectName: "groupInfoMembers"
                        people: screen.controller.members
                        role: "Thành viên"
                        icon: "person"
                    }
                }
            }

            GroupInfoPeople {
                objectName: "groupInfoInvited"
                heading: "Đã mời (" + people.length + ")"
                people: screen.controller.invited
                role: "Đã được mời, chưa tham gia"
                icon: "person_outline"
            }
            GroupInfoPeople {
                objectName: "groupInfoBanned"
                heading: "Đã bị chặn (" + people.length + ")"
                people: screen.controller.banned
                role: "Đã bị chặn khỏi nhóm"
                icon: "block"
            }
        }
    }
}
