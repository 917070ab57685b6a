import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Whom a picture will go to: ten sample friends to pick; sending only closes the page.
Rectangle {
    id: screen
    objectName: "mediaShareScreen"
    color: Theme.background

    // The picked rows' indices; empty each time the page opens.
    property var selected: []
    readonly property int selectedCount: selected.length

    function toggle(index) {
        const at = selected.indexOf(index)
        const next = selected.slice()
        if (at < 0)
            next.push(index)
        else
            next.splice(at, 1)
        selected = next
    }

    AppBarNavigation {
        id: navigation
        item: screen
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Chia sẻ"

        ToolButton {
            id: send
            objectName: "mediaShareSend"
            enabled: screen.selectedCount > 0
            contentItem: Text {
                objectName: "mediaShareSendLabel"
                text: "Gửi (" + screen.selectedCount + ")"
                textFormat: Text.PlainText
                color: send.enabled ? Theme.accentText : Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
            }
            // Nothing is sent from this sample page.
            onClicked: navigation.navigator.pop()
        }
    }

    TextField {
        id: search
        objectName: "mediaShareSearch"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        leftPadding: 40
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 15
        background: Rectangle {
            radius: 12
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
        }
        placeholderText: "Tìm kiếm..."
        placeholderTextColor: Theme.textSecondary
        PlainPlaceholder { field: search }
        VeskaIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "search"
            color: Theme.textSecondary
        }
    }

    ListView {
        id: friends
        objectName: "mediaShareList"
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: 10

        delegate: ItemDelegate {
            id: row
            objectName: "mediaShareRow_" + index
            required property int index
            readonly property bool picked: screen.selected.indexOf(index) >= 0
            width: friends.width
            height: 70
            onClicked: screen.toggle(index)
            background: Rectangle {
                color: row.hovered ? (Theme.isDark ? "#1E293B" : "#F1F5F9") : "transparent"
            }

            contentItem: Item {
                Item {
                    id: avatar
                    width: 50
                    height: 50
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter

                    ClippedImage {
                        anchors.fill: parent
                        radius: 25
                        source: ":/qt/qml/Tessaly/Media/samples/avatar_" + (row.index + 1) + ".jpg"
                    }
                    Rectangle {
                        objectName: "mediaShareCheck_" + row.index
                        visible: row.picked
                        width: 20
                        height: 20
                        radius: 10
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        color: Theme.primary
                        border.color: Theme.background
                        border.width: 2
                        VeskaIcon {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            name: "check"
                            color: "white"
                        }
                    }
                }
                Text {
                    objectName: "mediaShareName_" + row.index
                    anchors.left: avatar.right
                    anchors.leftMargin: 14
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Friend " + (row.index + 1)
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: row.picked ? Font.Bold : Font.Normal
                }
            }
        }
    }
}
