import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The load of a group's full member list while the one held is not
// complete: its progress, or its failure with a reload.
RowLayout {
    id: loadRow
    objectName: "memberLoadRow"

    // A RoomMemberSectionController, or a test's stand-in.
    required property var members

    visible: members.loadState !== ""
    spacing: 8
    BusyIndicator {
        visible: loadRow.members.loadState === "loading"
        running: visible
        implicitWidth: 18
        implicitHeight: 18
    }
    Text {
        objectName: "memberLoadText"
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: loadRow.members.loadText
        textFormat: Text.PlainText
        color: loadRow.members.loadState === "failed" ? Theme.error : Theme.textSecondary
        font: Theme.bodySmall
    }
    Button {
        objectName: "memberReload"
        visible: loadRow.members.loadState === "failed"
        text: "Tải lại"
        flat: true
        onClicked: loadRow.members.loadFullMembers()
    }
}
