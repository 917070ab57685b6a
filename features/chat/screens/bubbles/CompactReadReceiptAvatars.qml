import QtQuick
import Tessaly.App
import Tessaly.Widgets

// Up to three overlapping reader avatars and the count of the others; one
// tap target.
Row {
    id: readers
    objectName: "compactReadReceipts"

    // Maps of userId, displayName and avatarUrl, in the order given.
    property var readers: []

    signal tapped()

    visible: readers.length > 0
    spacing: -6.4

    Repeater {
        model: readers.readers.slice(0, 3)
        Rectangle {
            required property var modelData
            width: 18.4
            height: 18.4
            radius: 9.2
            color: Theme.isDark ? "#13171F" : "white"
            VeskaAvatar {
                anchors.centerIn: parent
                size: 16
                name: parent.modelData.displayName
                avatarUrl: parent.modelData.avatarUrl
            }
        }
    }
    Text {
        objectName: "compactReadReceiptsMore"
        visible: readers.readers.length > 3
        leftPadding: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + (readers.readers.length - 3)
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: Theme.textSecondary
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: readers.tapped() }
}
