import QtQuick
import Tessaly.Widgets
import Tessaly.App

// The round avatar: the picture, or the placeholder while it loads or when it
// fails, with a presence dot or the marker of an account no longer active.
Item {
    id: root

    property string avatarUrl
    property string name
    required property real size
    property bool showPresence: false
    property int presenceKind: Presence.Offline
    property date lastActive
    // Replaces the built-in placeholder.
    property Component placeholder: null
    property bool isInactive: false
    property int availability: Availability.Active
    readonly property bool dimmed: isInactive || availability !== Availability.Active
    readonly property bool pictureShown: picture.status === AvatarImage.Ready

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    PresenceLine {
        id: presence
        kind: root.presenceKind
        lastActive: root.lastActive
        followsTime: false
    }

    Loader {
        objectName: "avatar-placeholder"
        anchors.fill: parent
        active: !root.pictureShown || opacity > 0
        sourceComponent: root.placeholder ? root.placeholder : builtInPlaceholder
        opacity: root.pictureShown ? 0 : 1
        Behavior on opacity {
            enabled: !picture.fromCache
            NumberAnimation { duration: 1000; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }

    AvatarImage {
        id: picture
        objectName: "avatar-image"
        anchors.fill: parent
        avatarUrl: root.avatarUrl
        opacity: root.pictureShown ? 1 : 0
        Behavior on opacity {
            enabled: !picture.fromCache
            NumberAnimation { duration: 500; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
        }
    }

    Component {
        id: builtInPlaceholder
        Rectangle {
            id: placeholder
            readonly property bool named: root.name.length > 0
            radius: width / 2
            color: named ? AvatarRules.colorFromName(root.name) : Theme.surface
            Text {
                objectName: "avatar-initials"
                visible: parent.named
                anchors.centerIn: parent
                text: AvatarRules.initials(root.name)
                textFormat: Text.PlainText
                color: AvatarRules.initialsColorOn(placeholder.color)
                font.family: Theme.fontFamily
                font.weight: Font.Bold
                font.pixelSize: Math.max(1, Math.round(0.4 * root.size))
            }
            VeskaIcon {
                objectName: "avatar-person-icon"
                visible: !parent.named
                anchors.centerIn: parent
                width: 0.5 * root.size
                height: width
                name: "person"
                color: Theme.textSecondary
            }
        }
    }

    Rectangle {
        id: dot
        objectName: "veska-avatar-presence-dot"
        visible: root.showPresence && !root.isInactive && root.availability === Availability.Active && presence.hasDot
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 0.3 * root.size
        height: width
        radius: width / 2
        color: presence.dotColor
        border.width: 2
        border.color: Theme.background
        Accessible.role: Accessible.StaticText
        Accessible.name: presence.label
    }

    Rectangle {
        objectName: "veska-avatar-unavailable-marker"
        visible: !dot.visible && root.dimmed && root.size >= 40
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 0.32 * root.size
        height: width
        radius: width / 2
        color: Theme.isDark ? "#7F1D1D" : "#FEF2F2"
        border.width: 2
        border.color: Theme.background
        Accessible.role: Accessible.StaticText
        Accessible.name: "Tài khoản hiện không hoạt động"
        VeskaIcon {
            anchors.centerIn: parent
            width: 0.18 * root.size
            height: width
            name: "pause"
            color: Theme.isDark ? "#FECACA" : "#B91C1C"
        }
    }
}
