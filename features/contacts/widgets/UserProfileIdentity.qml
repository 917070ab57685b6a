import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Who the profile shows: the avatar, the name and the presence, or the
// account's state when it can no longer be reached.
ColumnLayout {
    id: identity

    // The view's UserProfileController.
    required property var controller

    spacing: 8
    VeskaAvatar {
        objectName: "profileAvatar"
        Layout.alignment: Qt.AlignHCenter
        size: 76
        avatarUrl: identity.controller.shownAvatarUrl
        name: identity.controller.shownName
        showPresence: !identity.controller.inactive
        presenceKind: identity.controller.presenceKind
        lastActive: identity.controller.lastActive
        isInactive: identity.controller.inactive
        availability: identity.controller.availability
    }
    Text {
        objectName: "profileName"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: identity.controller.shownName
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
    }
    Rectangle {
        objectName: "profileStatusPill"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: (identity.controller.inactive ? inactiveText.implicitWidth : presence.implicitWidth) + 24
        implicitHeight: 28
        radius: 14
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F1F5F9"
        Text {
            id: inactiveText
            objectName: "profileInactiveText"
            visible: identity.controller.inactive
            anchors.centerIn: parent
            text: identity.controller.availability === Availability.Deactivated ? "Tài khoản đã vô hiệu hóa"
                                                                               : "Không hoạt động"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        PresenceIndicator {
            id: presence
            objectName: "profilePresence"
            visible: !identity.controller.inactive
            anchors.centerIn: parent
            presenceKind: identity.controller.presenceKind
            lastActive: identity.controller.lastActive
            textColor: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
