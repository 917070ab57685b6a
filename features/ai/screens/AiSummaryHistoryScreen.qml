import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The AI room summaries kept on this device: searched, narrowed to a room,
// read in full, copied, opened in their room or deleted.
SnackBarHost {
    id: screen
    objectName: "aiSummaryHistoryScreen"

    readonly property AiSummaryHistoryController controller: history
    property var pendingDelete: ""

    AiSummaryHistoryController {
        id: history
        onCopied: if (detail.opened) SnackBar.show(screen, "Đã sao chép bản tóm tắt", 4000)
    }

    function askDelete(recordId) {
        screen.pendingDelete = recordId
        confirmDelete.message = history.deleteMessage(recordId)
        confirmDelete.open()
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    AiConfirmDialog {
        id: confirmDelete
        objectName: "aiSummaryDeleteDialog"
        title: "Xoá bản tóm tắt?"
        onConfirmed: history.remove(screen.pendingDelete)
    }
    AiConfirmDialog {
        id: confirmClear
        objectName: "aiSummaryClearDialog"
        title: "Xoá toàn bộ lịch sử?"
        message: "Mọi bản tóm tắt của tài khoản này trên thiết bị sẽ bị xoá. Không ảnh hưởng tới tin nhắn trong phòng."
        onConfirmed: history.clearAll()
    }

    Popup {
        id: detail
        objectName: "aiSummaryDetail"
        property var card: ({})
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : 0
        height: (parent ? parent.height : 0) * 0.75
        y: parent ? parent.height - height : 0
        padding: 20
        background: Rectangle { color: Theme.surface; radius: 16 }
        contentItem: Flickable {
            clip: true
            contentHeight: detailColumn.implicitHeight
            ColumnLayout {
                id: detailColumn
                width: parent.width
                spacing: 10
                Text {
                    objectName: "aiSummaryDetailTitle"
                    Layout.fillWidth: true
                    text: detail.card.title || ""
                    textFormat: Text.PlainText
                    font.family: Theme.titleLarge.family
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text { textFormat: Text.PlainText; text: detail.card.detailLine || ""; font: Theme.bodySmall; color: Theme.textSecondary }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                AIMarkdownMessage {
                    Layout.fillWidth: true
                    content: detail.card.content || ""
                    isStreaming: false
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Button {
                        objectName: "aiSummaryCopy"
                        text: "Sao chép"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/copy.svg"
                        icon.width: 18; icon.height: 18
                        onClicked: history.copy(detail.card.id)
                    }
                    Button {
                        objectName: "aiSummaryOpenRoom"
                        visible: (detail.card.roomId || "") !== ""
                        text: "Mở phòng"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/forum.svg"
                        icon.width: 18; icon.height: 18
                        onClicked: {
                            const roomId = detail.card.roomId
                            detail.close()
                            AppRouter.push(AppRouter.roomPath(roomId))
                        }
                    }
                    Button {
                        objectName: "aiSummaryDetailDelete"
                        text: "Xoá"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/delete.svg"
                        icon.width: 18; icon.height: 18
                        // The dark theme's raised card takes the plain red below 3:1.
                        icon.color: Theme.isDark ? "#F87171" : Theme.error
                        palette.buttonText: icon.color
                        onClicked: {
                            const recordId = detail.card.id
                            detail.close()
                            screen.askDelete(recordId)
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "aiSummaryBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai")
            }
            Text {
                Layout.fillWidth: true
                text: "Lịch sử tóm tắt"
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                color: Theme.textPrimary
            }
            ToolButton {
                objectName: "aiSummaryClearAll"
                enabled: history.hasRecords
                ToolTip.visible: hovered
                ToolTip.text: "Xoá toàn bộ"
                contentItem: VeskaIcon { name: "delete_forever"; color: parent.enabled ? Theme.textPrimary : Theme.textSecondary }
                onClicked: confirmClear.open()
            }
        }

        BusyIndicator {
            visible: history.loading
            running: visible
            Layout.alignment: Qt.AlignCenter
            Layout.fillHeight: true
        }

        ColumnLayout {
            objectName: "aiSummaryEmpty"
            visible: !history.loading && !history.hasRecords
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 32
            spacing: 10
            Item { Layout.fillHeight: true }
            VeskaIcon { Layout.alignment: Qt.AlignHCenter; name: "summarize"; width: 56; height: 56; color: Theme.textSecondary }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Chưa có bản tóm tắt nào"
                font: Theme.titleSmall
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Trong một phòng chat, mở menu AI và chọn \"Tóm tắt cuộc trò chuyện\". Bản tóm tắt sẽ được lưu ở đây để xem lại."
                font: Theme.bodySmall
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {
            visible: history.hasRecords
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 12
            spacing: 8

            TextField {
                objectName: "aiSummarySearch"
                Layout.fillWidth: true
                leftPadding: 34
                placeholderText: "Tìm trong bản tóm tắt..."
                onTextChanged: history.query = text
                VeskaIcon { x: 8; anchors.verticalCenter: parent.verticalCenter; name: "search"; width: 18; height: 18; color: Theme.textSecondary }
            }

            ListView {
                objectName: "aiSummaryChips"
                visible: history.chips.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                orientation: ListView.Horizontal
                spacing: 8
                model: history.chips
                delegate: Button {
                    required property var modelData
                    required property int index
                    objectName: "aiSummaryChip_" + index
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    text: modelData.label
                    checkable: true
                    checked: modelData.selected
                    onClicked: history.chooseChip(index)
                }
            }

            Text {
                objectName: "aiSummaryNoMatch"
                visible: history.cards.length === 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "Không có bản tóm tắt khớp bộ lọc"
                font: Theme.bodyMedium
                color: Theme.textSecondary
            }

            ListView {
                objectName: "aiSummaryList"
                visible: history.cards.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 8
                model: history.cards
                delegate: ItemDelegate {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "aiSummaryCard_" + index
                    width: ListView.view.width
                    padding: 12
                    background: Rectangle { radius: 12; color: Theme.surface; border.color: Theme.border }
                    onClicked: {
                        detail.card = modelData
                        detail.open()
                    }
                    contentItem: ColumnLayout {
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            VeskaIcon { name: "forum"; width: 18; height: 18; color: Theme.primary }
                            Text {
                                objectName: "aiSummaryCardTitle"
                                Layout.fillWidth: true
                                text: card.modelData.title
                                textFormat: Text.PlainText
                                font: Theme.titleSmall
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Text { textFormat: Text.PlainText; text: card.modelData.time; font: Theme.bodySmall; color: Theme.textSecondary }
                            ToolButton {
                                objectName: "aiSummaryCardDelete"
                                ToolTip.visible: hovered
                                ToolTip.text: "Xoá"
                                contentItem: VeskaIcon { name: "delete"; width: 18; height: 18; color: Theme.textSecondary }
                                onClicked: screen.askDelete(card.modelData.id)
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: card.modelData.content
                            textFormat: Text.PlainText
                            font: Theme.bodyMedium
                            color: Theme.textPrimary
                            wrapMode: Text.WordWrap
                            elide: Text.ElideRight
                            maximumLineCount: 3
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: card.modelData.countLine
                            font.family: Theme.labelSmall.family
                            font.pixelSize: 10
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
}
