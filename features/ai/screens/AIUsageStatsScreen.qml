import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// How the app used AI on this device over the last 7, 30 or 90 days, with
// the latest failures, and the way to erase the log.
Rectangle {
    id: screen
    objectName: "aiUsageStatsScreen"
    color: Theme.background

    readonly property AIUsageStatsController controller: stats
    AIUsageStatsController { id: stats }

    component SectionTitle: Text {
        Layout.topMargin: 8
        font.family: Theme.titleMedium.family
        font.pixelSize: 16
        font.bold: true
        color: Theme.textPrimary
    }
    component StatCard: Rectangle {
        id: card
        property string label
        property string value
        property string icon
        property color accent: "transparent"
        readonly property bool tinted: accent.a > 0
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 12
        color: Theme.surface
        border.color: Theme.border
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            VeskaIcon { name: card.icon; width: 20; height: 20; color: card.tinted ? card.accent : Theme.primary }
            Text {
                objectName: card.objectName + "Value"
                Layout.fillWidth: true
                text: card.value
                textFormat: Text.PlainText
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                color: card.tinted ? card.accent : Theme.textPrimary
            }
            Text { textFormat: Text.PlainText; text: card.label; font: Theme.bodySmall; color: Theme.textSecondary }
        }
    }
    component Breakdown: ColumnLayout {
        property var rows: []
        Layout.fillWidth: true
        spacing: 10
        Repeater {
            model: parent.rows
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: modelData.label
                        textFormat: Text.PlainText
                        font: Theme.bodyMedium
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text { textFormat: Text.PlainText; text: modelData.figures; font: Theme.bodySmall; color: Theme.textSecondary }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Theme.border
                    Rectangle { width: parent.width * modelData.share; height: parent.height; radius: 3; color: Theme.primary }
                }
            }
        }
    }

    AiConfirmDialog {
        id: confirmClear
        objectName: "aiStatsClearDialog"
        title: "Xoá số liệu thống kê?"
        message: "Toàn bộ nhật ký lượt gọi AI của tài khoản này trên thiết bị sẽ bị xoá. Không ảnh hưởng tới lịch sử trò chuyện hay cấu hình AI."
        onConfirmed: stats.clear()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "aiStatsBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai")
            }
            Text {
                Layout.fillWidth: true
                text: "Thống kê sử dụng AI"
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                color: Theme.textPrimary
            }
            ToolButton {
                objectName: "aiStatsClear"
                enabled: stats.canClear
                ToolTip.visible: hovered
                ToolTip.text: "Xoá số liệu"
                contentItem: VeskaIcon { name: "delete"; color: parent.enabled ? Theme.textPrimary : Theme.textSecondary }
                onClicked: confirmClear.open()
            }
        }

        BusyIndicator {
            objectName: "aiStatsLoading"
            visible: stats.loading
            running: visible
            Layout.alignment: Qt.AlignCenter
            Layout.fillHeight: true
        }

        Flickable {
            id: scroller
            visible: !stats.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: content.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                Row {
                    objectName: "aiStatsWindow"
                    Layout.alignment: Qt.AlignHCenter
                    Repeater {
                        model: [7, 30, 90]
                        delegate: Button {
                            required property int modelData
                            objectName: "aiStatsDays" + modelData
                            text: modelData + " ngày"
                            checkable: true
                            checked: stats.days === modelData
                            onClicked: stats.days = modelData
                        }
                    }
                }

                ColumnLayout {
                    objectName: "aiStatsEmpty"
                    visible: !stats.hasCalls
                    Layout.fillWidth: true
                    Layout.topMargin: 40
                    spacing: 12
                    VeskaIcon { Layout.alignment: Qt.AlignHCenter; name: "bubble_chart"; width: 56; height: 56; color: Theme.textSecondary }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "aiStatsEmptyText"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: stats.emptyText
                        font: Theme.titleSmall
                        color: Theme.textPrimary
                        wrapMode: Text.WordWrap
                    }
                }

                ColumnLayout {
                    objectName: "aiStatsContent"
                    visible: stats.hasCalls
                    Layout.fillWidth: true
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        StatCard { objectName: "aiStatsCalls"; label: "Lượt gọi"; icon: "rocket"; value: stats.callsText }
                        StatCard { objectName: "aiStatsTokens"; label: "Token"; icon: "dns"; value: stats.tokensText }
                        StatCard {
                            objectName: "aiStatsErrors"
                            label: "Lỗi"
                            icon: "error_outline"
                            value: stats.errorsText
                            accent: stats.hasErrors ? "#EF4444" : "transparent"
                        }
                    }

                    SectionTitle { text: "Theo ngày" }
                    Rectangle {
                        objectName: "aiStatsBars"
                        Layout.fillWidth: true
                        implicitHeight: 160
                        radius: 12
                        color: Theme.surface
                        border.color: Theme.border
                        Row {
                            id: barRow
                            anchors.fill: parent
                            anchors.margins: 8
                            readonly property real gap: stats.bars.length > 30 ? 0.5 : 2
                            Repeater {
                                model: stats.bars
                                delegate: Item {
                                    id: column
                                    required property var modelData
                                    required property int index
                                    objectName: "aiStatsBar_" + index
                                    readonly property string tooltip: modelData.tooltip
                                    width: barRow.width / stats.bars.length
                                    height: barRow.height
                                    HoverHandler { id: hover }
                                    PlainToolTip {
                                        visible: hover.hovered
                                        text: tooltip
                                    }
                                    Item {
                                        id: barArea
                                        x: barRow.gap
                                        width: parent.width - 2 * barRow.gap
                                        height: parent.height - 14
                                        Column {
                                            anchors.bottom: parent.bottom
                                            width: parent.width
                                            Rectangle {
                                                width: parent.width
                                                height: barArea.height * column.modelData.height * column.modelData.errorShare
                                                color: "#EF4444"
                                            }
                                            Rectangle {
                                                width: parent.width
                                                height: barArea.height * column.modelData.height * (1 - column.modelData.errorShare)
                                                color: Theme.primary
                                            }
                                        }
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.bottom: parent.bottom
                                        width: parent.width
                                        height: 14
                                        horizontalAlignment: Text.AlignHCenter
                                        text: column.modelData.label
                                        font.family: Theme.labelSmall.family
                                        font.pixelSize: 10
                                        font.weight: Font.Medium
                                        fontSizeMode: Text.HorizontalFit
                                        minimumPixelSize: 5
                                        color: Theme.textSecondary
                                    }
                                }
                            }
                        }
                    }

                    SectionTitle { text: "Theo nhà cung cấp" }
                    Breakdown { objectName: "aiStatsProviders"; rows: stats.providerRows }
                    SectionTitle { text: "Theo chức năng" }
                    Breakdown { objectName: "aiStatsFeatures"; rows: stats.featureRows }

                    SectionTitle { visible: stats.errorTiles.length > 0; text: "Lỗi gần đây" }
                    Repeater {
                        objectName: "aiStatsErrorTiles"
                        model: stats.errorTiles
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 12
                            VeskaIcon { Layout.alignment: Qt.AlignTop; name: "error_outline"; width: 20; height: 20; color: "#EF4444" }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.title
                                    textFormat: Text.PlainText
                                    font.family: Theme.bodySmall.family
                                    font.pixelSize: Theme.bodySmall.pixelSize
                                    font.weight: Font.DemiBold
                                    color: Theme.textPrimary
                                    elide: Text.ElideRight
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.subtitle
                                    textFormat: Text.PlainText
                                    font: Theme.bodySmall
                                    color: Theme.textSecondary
                                    wrapMode: Text.WordWrap
                                    elide: Text.ElideRight
                                    maximumLineCount: 3
                                }
                            }
                        }
                    }
                }

                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    text: "Số liệu chỉ lưu trên thiết bị này, tách riêng theo tài khoản, giữ tối đa 90 ngày. App chỉ ghi thời điểm, nhà cung cấp, model, số token và kết quả — không ghi nội dung câu hỏi hay câu trả lời. Khi nhà cung cấp không báo số token, app ước tính khoảng 4 ký tự một token (đánh dấu ≈)."
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
