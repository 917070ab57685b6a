import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The desktop menu of one message at the pointer: reactions, the main and
// tool entries, the message's own entries and a footer of icons. Every
// entry closes the menu first and then hands its key to `picked`.
Popup {
    id: menu
    objectName: "messageContextMenu"

    // The flags of MessageActionsController.menuFor, fixed while open.
    property var flags: ({})
    property var reactions: []
    property var place: null

    signal picked(string action)
    signal reacted(string key)

    function entryCount() {
        return entries().filter(e => e.shown).length
    }
    function entries() {
        const f = menu.flags
        return [
            { key: "reply", label: "Trả lời", glyph: "↩", shown: true },
            { key: "copy", label: f.isImage ? "Sao chép ảnh" : "Sao chép", glyph: "📋", shown: true },
            { key: "forward", label: "Chuyển tiếp", glyph: "↪", shown: true },
            { key: "thread", label: "Mở luồng thảo luận", glyph: "💬", shown: true },
            { key: "download", label: "Tải tệp về máy", glyph: "⬇", shown: f.media === true },
            { key: "task", label: "Tạo việc / Lịch", glyph: "☑", shown: f.mayMakeTask === true, divider: true },
            { key: "reminder", label: "Nhắc hẹn", glyph: "⏰", shown: true },
            { key: "pin", label: f.pinned ? "Bỏ ghim tin nhắn" : "Ghim tin nhắn", glyph: "📌", shown: true },
            { key: "cloud", label: "Lưu vào BST", glyph: "☁", shown: true },
            { key: "edit", label: "Chỉnh sửa", glyph: "✎", shown: f.mayEdit === true, divider: true },
            { key: "deleteForMe", label: "Xóa phía tôi", glyph: "🗑", shown: true },
            { key: "recall", label: f.own ? "Thu hồi" : "Thu hồi (Admin)", glyph: "↶", shown: f.mayRecall === true, danger: true },
            { key: "report", label: "Báo cáo", glyph: "⚑", shown: f.own !== true, danger: true }
        ]
    }
    function choose(action) {
        close()
        picked(action)
    }

    parent: Overlay.overlay
    x: place ? place.x : 0
    y: place ? place.y : 0
    width: 236
    height: Math.min(column.implicitHeight + 12, place ? place.maxHeight : 400)
    padding: 6
    modal: true
    dim: false
    Overlay.modal: Item { Accessible.name: "Đóng thao tác tin nhắn" }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 110 } }
    background: Rectangle {
        objectName: "message_context_menu"
        radius: 12
        color: Theme.isDark ? "#1E293B" : "#FFFFFF"
        border.color: Theme.border
        border.width: 1
    }

    contentItem: Flickable {
        clip: true
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: menu.reactions
                    delegate: ToolButton {
                        required property string modelData
                        required property int index
                        objectName: "contextReaction_" + index
                        Layout.fillWidth: true
                        text: modelData
                        font.pixelSize: 18
                        onClicked: { menu.close(); menu.reacted(modelData) }
                    }
                }
                ToolButton {
                    objectName: "contextReactionMore"
                    text: "⊕"
                    font.pixelSize: 18
                    ToolTip.visible: hovered
                    ToolTip.delay: 250
                    ToolTip.text: "Thêm cảm xúc"
                    onClicked: menu.choose("moreReactions")
                }
            }
            Repeater {
                model: menu.entries()
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    visible: modelData.shown
                    spacing: 0
                    Rectangle {
                        visible: modelData.divider === true
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Theme.border
                    }
                    ChatItemDelegate {
                        objectName: "contextEntry_" + modelData.key
                        Layout.fillWidth: true
                        implicitHeight: 28
                        padding: 4
                        onClicked: menu.choose(modelData.key)
                        contentItem: RowLayout {
                            spacing: 8
                            Text {
                                text: modelData.glyph
                                textFormat: Text.PlainText
                                color: modelData.danger ? "#DC2626" : Theme.textSecondary
                                font.pixelSize: 13
                            }
                            Text {
                                objectName: "contextLabel_" + modelData.key
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: modelData.danger ? "#DC2626" : Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                spacing: 4
                Text { text: "✨"; color: "#8B5CF6"; font.pixelSize: 13 }
                Repeater {
                    model: [
                        { key: "aiExplain", label: "Hỏi AI" },
                        { key: "aiTranslate", label: "Dịch AI" },
                        { key: "speak", label: "Đọc to" }
                    ]
                    delegate: Button {
                        required property var modelData
                        objectName: "contextAi_" + modelData.key
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 26
                        flat: true
                        text: modelData.label
                        font.pixelSize: 12
                        palette.buttonText: Theme.textPrimary
                        background: Rectangle { radius: 13; color: Theme.isDark ? "#312E81" : "#EDE9FE" }
                        onClicked: menu.choose(modelData.key)
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: [
                        { key: "star", glyph: menu.flags.starred ? "★" : "☆",
                          tip: menu.flags.starred ? "Bỏ đánh dấu sao" : "Đánh dấu sao", active: menu.flags.starred === true },
                        { key: "template", glyph: "⚡", tip: "Tin nhanh" },
                        { key: "receipts", glyph: "👁", tip: "Chi tiết đã xem" },
                        { key: "link", glyph: "🔗", tip: "Sao chép liên kết" },
                        { key: "share", glyph: "⇪", tip: "Chia sẻ ngoài" },
                        { key: "source", glyph: "</>", tip: "Mã nguồn sự kiện" }
                    ]
                    delegate: ToolButton {
                        required property var modelData
                        id: footerButton
                        objectName: "contextFooter_" + modelData.key
                        Layout.fillWidth: true
                        text: modelData.glyph
                        palette.buttonText: modelData.active ? "#F59E0B" : Theme.textSecondary
                        PlainToolTip {
                            visible: footerButton.hovered
                            text: modelData.tip
                            delay: 250
                        }
                        onClicked: menu.choose(modelData.key)
                    }
                }
            }
        }
    }
}
