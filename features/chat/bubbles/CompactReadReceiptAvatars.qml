import QtQuick
import Tessaly.App
import Tessaly.Widgets

// Up to three overlapping reader avatars and the count of the others; one
// tap target.
Row {
    id: receipts
    objectName: "compactReadReceipts"

    // Maps of userId, displayName and avatarUrl, in the order given.
    property var readers: []

    signal tapped()

    visible: readers.length > 0
    // From the second avatar on, each shows only 60 % of its width.
    spacing: -0.4 * 18.4

    Repeater {
        model: receipts.readers.slice(0, 3)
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
        visible: receipts.readers.length > 3
        leftPadding: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + (receipts.readers.length - 3)
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: Theme.textSecondary
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: receipts.tapped() }
}
