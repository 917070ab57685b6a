import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The employee chip, the presence and the work status under the name.
Flow {
    id: chips

    required property var wall
    property var entries

    readonly property string empCode: wall.identity.empCode || ""

    spacing: 8
    WallChip {
        objectName: "wallEmployeeChip"
        visible: chips.empCode !== ""
        text: chips.empCode + " • " + (chips.wall.identity.department || "")
    }
    Item {
        width: presence.implicitWidth
        height: 28
        PresenceIndicator {
            id: presence
            objectName: "wallPresence"
            anchors.verticalCenter: parent.verticalCenter
            presenceKind: chips.wall.presenceKind
            lastActive: chips.wall.presenceLastActive
            textColor: Theme.textSecondary
        }
        TapHandler {
            enabled: chips.wall.isMe
            onTapped: chips.entries.aiWorkStatus()
        }
    }
    WallChip {
        objectName: "wallSetWorkStatus"
        visible: chips.wall.workStatus === "" && chips.wall.isMe
        iconName: "flash_on"
        text: "Đặt trạng thái làm việc"
        onClicked: chips.entries.aiWorkStatus()
    }
    WallChip {
        objectName: "wallWorkStatus"
        visible: chips.wall.workStatus !== ""
        accent: "#D97706"
        text: chips.wall.workStatus
        onClicked: if (chips.wall.isMe) chips.entries.aiWorkStatus()
    }
}
