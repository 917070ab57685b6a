import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Nhật ký hệ thống & Gỡ lỗi": the in-app log with its filters and search,
// the connection to the homeserver and the copy, share, reconnect and clear actions.
Item {
    id: screen
    objectName: "debugLogsScreen"

    DebugLogsController {
        id: controller
        objectName: "debugLogsController"
        view: screen
        onMessage: (text, durationMs, tone) => {
            if (tone === "primary")
                SnackBar.showColored(screen, text, durationMs, Theme.primary)
            else
                SnackBar.show(screen, text, durationMs)
        }
    }

    component BarAction: ToolButton {
        property string iconName
        property string tip
        HoverTip { text: parent.tip; shown: parent.hovered }
        contentItem: VeskaIcon { name: parent.iconName; color: Theme.isDark ? "white" : "#1E293B" }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        height: 64
        title: ""
        BarAction { objectName: "logsCopy"; iconName: "copy"; tip: "Sao chép toàn bộ"; onClicked: controller.copyAll() }
        BarAction { objectName: "logsShare"; iconName: "share"; tip: "Chia sẻ nhật ký"; onClicked: controller.share() }
        BarAction {
            objectName: "logsReconnect"
            iconName: "sync"
            tip: "Kết nối lại (Resync)"
            onClicked: controller.reconnect()
        }
        BarAction { objectName: "logsClear"; iconName: "delete"; tip: "Xóa logs"; onClicked: controller.clear() }
    }

    AppBarNavigation {
        id: navigation
        item: screen
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: navigation.canGoBack ? 56 : 16
        anchors.right: parent.right
        anchors.rightMargin: 4 * 48 + 8
        anchors.verticalCenter: bar.verticalCenter
        Text {
            objectName: "logsTitle"
            width: parent.width
            text: "Nhật ký hệ thống & Gỡ lỗi"
            elide: Text.ElideRight
            color: bar.titleColor
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            id: accountLine
            objectName: "logsAccountLine"
            width: parent.width
            text: controller.accountLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
            HoverHandler { id: accountHover }
            HoverTip { text: controller.accountHover; shown: accountHover.hovered }
        }
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 10

        Rectangle {
            id: banner
            objectName: "logsBanner"
            readonly property color tone: controller.bannerTone === "ok" ? "#10B981"
                                          : controller.bannerTone === "error" ? "#EF4444" : "#F59E0B"
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 10
            color: Qt.alpha(tone, 0.1)
            border.width: 1
            border.color: Qt.alpha(tone, 0.4)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 8
                VeskaIcon {
                    implicitWidth: 18
                    implicitHeight: 18
                    name: controller.bannerTone === "ok" ? "check_circle"
                          : controller.bannerTone === "error" ? "error_outline" : "sync"
                    color: banner.tone
                }
                Text {
                    objectName: "logsBannerText"
                    Layout.fillWidth: true
                    text: controller.bannerText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                TextLinkButton {
                    objectName: "logsBannerRetry"
                    pixelSize: 13
                    text: "Thử lại"
                    onClicked: controller.reconnect()
                }
            }
        }

        TextField {
            id: search
            objectName: "logsSearch"
            Layout.fillWidth: true
            placeholderText: "Tìm kiếm lỗi, URL, sự kiện, token..."
            leftPadding: 36
            rightPadding: 36
            color: Theme.textPrimary
            placeholderTextColor: Theme.textTertiary
            background: Rectangle {
                radius: 10
                color: Theme.surface
                border.width: 1
                border.color: search.activeFocus ? Theme.primary : Theme.border
            }
            onTextChanged: controller.query = text
            PlainPlaceholder { field: search }
            VeskaIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 18
                implicitHeight: 18
                name: "search"
                color: Theme.textSecondary
            }
            ToolButton {
                objectName: "logsSearchClear"
                visible: controller.query.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                onClicked: search.clear()
            }
        }

        ListView {
            objectName: "logsChips"
            Layout.fillWidth: true
            implicitHeight: 36
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: controller.chips
            delegate: ItemDelegate {
                id: chip
                required property var modelData
                readonly property bool selected: controller.filter === modelData.key
                objectName: "logsChip_" + modelData.key
                height: 32
                leftPadding: 12
                rightPadding: 12
                onClicked: controller.filter = modelData.key
                background: Rectangle {
                    radius: 16
                    color: chip.selected ? Qt.alpha(Theme.primary, 0.15) : "transparent"
                    border.width: 1
                    border.color: chip.selected ? Theme.primary : Theme.border
                }
                contentItem: Text {
                    objectName: "logsChipLabel"
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    color: chip.selected ? Theme.accentText : Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: chip.selected ? Font.DemiBold : Font.Normal
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

        ListView {
            id: entries
            objectName: "logsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 8
            model: controller.entries
            delegate: DebugLogEntryCard {
                required property var modelData
                width: entries.width
                entry: modelData
            }
        }

        Column {
            objectName: "logsEmpty"
            visible: entries.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            topPadding: 48
            spacing: 8
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: 48
                implicitHeight: 48
                name: "text_snippet"
                color: Theme.textTertiary
            }
            Text {
                objectName: "logsEmptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Chưa có log nào phù hợp"
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
