import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Quick access to the joined group walls; nothing while none is joined.
Column {
    id: strip

    // roomId, name, avatarUrl and members line of each group.
    required property var groups
    signal allRequested()
    signal groupOpened(var group)

    spacing: 6
    visible: groups.length > 0
    height: visible ? implicitHeight : 0

    StripHeader {
        objectName: "groupsStripHeader"
        width: strip.width
        iconName: "groups"
        title: "Truy cập nhanh Tường nhóm (" + strip.groups.length + ")"
        buttonText: "Xem tất cả"
        onButtonClicked: strip.allRequested()
    }
    ListView {
        objectName: "groupsStripRow"
        width: strip.width
        height: 78
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        model: strip.groups
        delegate: StripCard {
            required property var modelData
            objectName: "groupCard_" + modelData.roomId
            width: 175
            height: 78
            avatarUrl: modelData.avatarUrl
            name: modelData.name
            lines: [modelData.name, modelData.members]
            onOpened: strip.groupOpened(modelData)
        }
    }
}
