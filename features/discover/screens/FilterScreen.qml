import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Discover

// The search filter: a fixed selection for now; nothing is stored or handed back.
Rectangle {
    id: screen
    objectName: "filterScreen"
    color: Theme.background

    readonly property var groups: [
        { title: "Thời gian đăng", chips: ["Mọi lúc", "Hôm nay", "Tuần này", "Tháng này"] },
        { title: "Loại nội dung", chips: ["Tất cả", "Bài viết", "Hình ảnh", "Video", "Địa điểm"] },
        { title: "Nguồn", chips: ["Mọi người", "Bạn bè", "Nhóm đã tham gia"] }
    ]

    AppBarNavigation {
        id: navigation
        item: screen
    }
    function close() {
        if (navigation.canGoBack)
            navigation.navigator.pop()
    }

    Rectangle {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.isDark ? "#1C2E24" : "white"

        ToolButton {
            objectName: "filterClose"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary }
            onClicked: screen.close()
        }
        Text {
            anchors.centerIn: parent
            text: "Bộ lọc"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        ToolButton {
            objectName: "filterReset"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Text {
                text: "Đặt lại"
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: apply.top
        anchors.bottomMargin: 12
        contentHeight: body.height
        clip: true

        Column {
            id: body
            x: 16
            width: parent.width - 32
            topPadding: 16
            spacing: 20

            Repeater {
                model: screen.groups
                Column {
                    required property var modelData
                    width: body.width
                    spacing: 10
                    Text {
                        text: modelData.title
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: modelData.chips
                            FilterChip {
                                required property string modelData
                                required property int index
                                objectName: "filterChip_" + modelData
                                label: modelData
                                // The first of each group, as the page always opens.
                                selected: index === 0
                            }
                        }
                    }
                }
            }
        }
    }

    Button {
        id: apply
        objectName: "filterApply"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: 48
        onClicked: screen.close()
        contentItem: Text {
            text: "Áp dụng"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        background: Rectangle {
            radius: 24
            color: Theme.primary
        }
    }
}
