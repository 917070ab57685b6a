import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The joined social pages: the card that creates one, then one card per page.
Column {
    id: strip

    // roomId, name, avatarUrl, category label and followers line of each page.
    required property var pages
    signal discoverRequested()
    signal createRequested()
    signal pageOpened(var page)

    spacing: 6

    StripHeader {
        objectName: "pagesStripHeader"
        width: strip.width
        iconName: "campaign"
        title: "Trang thông tin & Fanpage (" + strip.pages.length + ")"
        buttonText: "Khám phá / Tạo mới"
        buttonIcon: "explore"
        onButtonClicked: strip.discoverRequested()
    }
    ListView {
        objectName: "pagesStripRow"
        width: strip.width
        height: 84
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        model: strip.pages
        header: Item {
            width: 165
            height: 84
            Rectangle {
                objectName: "pagesStripCreate"
                width: 155
                height: 84
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                Rectangle {
                    id: plus
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: Theme.primary
                    VeskaIcon { anchors.centerIn: parent; width: 20; height: 20; name: "add"; color: "white" }
                }
                Column {
                    anchors.left: plus.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: "Tạo Trang mới"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: "Công ty / Cộng đồng"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
                TapHandler { onTapped: strip.createRequested() }
            }
        }
        delegate: StripCard {
            required property var modelData
            objectName: "pageCard_" + modelData.roomId
            width: 190
            height: 84
            avatarUrl: modelData.avatarUrl
            name: modelData.name
            lines: [modelData.name, modelData.category, modelData.followers]
            onOpened: strip.pageOpened(modelData)
        }
    }
}
