import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Office
import Tessaly.Discover

// The discover hub: shortcuts into the rest of the app around fixed sample
// content; only the office tile follows the account.
Rectangle {
    id: screen
    objectName: "discoverScreen"
    color: Theme.background

    DiscoverLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    readonly property var texts: labels.texts

    OfficeEntry {
        id: office
    }
    readonly property var apps: office.available ? [labels.officeApp].concat(labels.miniApps) : labels.miniApps

    function openApp(app, tile) {
        if (app.route.length === 0)
            office.goToOffice(tile)
        else
            AppRouter.push(app.route)
    }

    Rectangle {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 60
        color: Theme.isDark ? "#1C2E24" : "white"

        Text {
            objectName: "discoverTitle"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: screen.texts.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Bold
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Rectangle {
                objectName: "discoverAiChip"
                anchors.verticalCenter: parent.verticalCenter
                width: aiChipRow.implicitWidth + 20
                height: 30
                radius: 15
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#8B5CF6" }
                    GradientStop { position: 1; color: "#3B82F6" }
                }
                Row {
                    id: aiChipRow
                    anchors.centerIn: parent
                    spacing: 4
                    VeskaIcon { width: 16; height: 16; name: "auto_awesome"; color: "white" }
                    Text {
                        text: "AI"
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
                TapHandler { onTapped: AppRouter.push("/ai") }
            }
            ToolButton {
                objectName: "discoverSearch"
                contentItem: VeskaIcon { name: "search"; color: Theme.textPrimary }
                onClicked: AppRouter.push("/global-search")
            }
            ToolButton {
                objectName: "discoverQr"
                contentItem: VeskaIcon { name: "qr_code_scanner"; color: Theme.textPrimary }
                onClicked: AppRouter.push("/qr-code")
            }
        }
    }

    Flickable {
        id: page
        objectName: "discoverPage"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomNav.top
        contentHeight: body.height
        clip: true

        Column {
            id: body
            width: Math.min(page.width, 860)
            x: (page.width - width) / 2
            topPadding: 16
            spacing: 20

            DiscoverAiBar {
                x: 16
                width: parent.width - 32
                hint: screen.texts.askAi
            }

            DiscoverAssistantCard {
                x: 16
                width: parent.width - 32
                texts: screen.texts
                onTried: AppRouter.push("/ai")
            }

            DiscoverSection {
                x: 16
                width: parent.width - 32
                title: screen.texts.utilities
                actionText: screen.texts.all

                Grid {
                    id: grid
                    objectName: "discoverApps"
                    width: parent.width
                    columns: 4
                    rowSpacing: 16
                    columnSpacing: 8
                    readonly property real cellWidth: (width - 3 * columnSpacing) / 4
                    // Cells 0.8 as wide as tall on a phone; on a wide column they keep a tile's height
                    // instead of opening gaps between the rows.
                    readonly property real cellHeight: Math.min(cellWidth / 0.8, 104)

                    Repeater {
                        model: screen.apps
                        DiscoverAppTile {
                            required property var modelData
                            required property int index
                            objectName: "discoverApp_" + index
                            width: grid.cellWidth
                            height: grid.cellHeight
                            app: modelData
                            onTapped: screen.openApp(modelData, this)
                        }
                    }
                }
            }

            DiscoverSection {
                x: 16
                width: parent.width - 32
                title: screen.texts.suggestions

                ListView {
                    objectName: "discoverSuggestions"
                    width: parent.width
                    height: 110
                    orientation: ListView.Horizontal
                    spacing: 12
                    interactive: contentWidth > width
                    model: [
                        { icon: "music_note", title: "Melodia" },
                        { icon: "movie", title: "Veska Phim" },
                        { icon: "menu_book", title: "Tin Mới" }
                    ]
                    delegate: DiscoverSuggestionCard {
                        required property var modelData
                        icon: modelData.icon
                        title: modelData.title
                        tag: screen.texts.tryNow
                    }
                }
            }

            DiscoverSection {
                x: 16
                width: parent.width - 32
                title: screen.texts.news

                DiscoverNewsRow {
                    width: parent.width
                    headline: "Công nghệ AI đang thay đổi cách chúng ta làm việc"
                    source: "Veska News"
                    age: screen.texts.twoHoursAgo
                }
                DiscoverNewsRow {
                    width: parent.width
                    headline: "Thị trường chứng khoán hôm nay có gì đặc biệt?"
                    source: "Finance"
                    age: screen.texts.threeHoursAgo
                }
            }

            // Room for the last row to scroll clear of the bottom navigation.
            Item { width: 1; height: 100 }
        }
    }

    // The hub's own bar below the desktop width; the frame's rail stands for it beyond.
    Loader {
        id: bottomNav
        objectName: "discoverBottomNav"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item ? item.implicitHeight : 0
        Component.onCompleted: setSource("qrc:/qt/qml/Tessaly/Home/navigation/VeskaBottomNav.qml", {currentIndex: 3})
        Connections {
            target: bottomNav.item
            function onTap(index) { bottomNav.item.goToTab(index) }
        }
    }
}
