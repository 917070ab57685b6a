import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The centred sheet of one message: a row of reactions and a grid of large
// buttons. Labels with localised forms follow the label language.
Popup {
    id: sheet
    objectName: "messageActionSheet"

    property var flags: ({})
    property var reactions: []
    property string languageCode: "vi"

    signal picked(string action)
    signal reacted(string key)
    signal heldDetails()
    // The add button: the full emoji picker for this message.
    signal moreReactionsRequested()

    function tr(vi, zh, km, en) {
        switch (languageCode) {
        case "vi": return vi
        case "zh": return zh
        case "km": return km
        default: return en
        }
    }
    function entries() {
        const f = sheet.flags
        const all = [
            { key: "reply", label: tr("Trả lời", "回复", "ឆ្លើយតប", "Reply"), glyph: "↩", shown: true },
            { key: "copy", label: tr("Sao chép", "复制", "ចម្លង", "Copy"), glyph: "📋", shown: true },
            { key: "forward", label: tr("Chuyển tiếp", "转发", "បញ្ជូនបន្ត", "Forward"), glyph: "↪", shown: true },
            { key: "task", label: "Tạo việc / Lịch", glyph: "☑", shown: f.mayMakeTask === true },
            { key: "reminder", label: "Nhắc hẹn", glyph: "⏰", shown: true },
            { key: "thread", label: "Mở luồng", glyph: "💬", shown: true },
            { key: "pin", label: f.pinned ? tr("Bỏ ghim", "取消置顶", "ដោះខ្ទាស់", "Unpin") : tr("Ghim", "置顶", "ខ្ទាស់", "Pin"),
              glyph: "📌", shown: true },
            { key: "cloud", label: "Lưu vào BST", glyph: "☁", shown: true },
            { key: "selectText", label: "Chọn văn bản", glyph: "𝐓", shown: f.maySelectText === true },
            { key: "star", label: f.starred ? "Bỏ đánh dấu" : "Đánh dấu sao", glyph: f.starred ? "★" : "☆", shown: true },
            { key: "template", label: "Tin nhanh", glyph: "⚡", shown: true },
            { key: "aiExplain", label: "Hỏi AI", glyph: "✨", badge: "AI", shown: true },
            { key: "aiTranslate", label: "Dịch AI", glyph: "文", badge: "AI", shown: true },
            { key: "speak", label: "Đọc văn bản", glyph: "🔊", badge: "MỚI", shown: true },
            { key: "receipts", label: "Chi tiết", glyph: "ⓘ", shown: true, holdable: true },
            { key: "link", label: "Sao chép liên kết", glyph: "🔗", shown: true },
            { key: "edit", label: "Chỉnh sửa", glyph: "✎", shown: f.mayEdit === true },
            { key: "download", label: "Tải về", glyph: "⬇", shown: f.media === true },
            { key: "share", label: "Chia sẻ ngoài", glyph: "⇪", shown: true },
            { key: "deleteForMe", label: "Xóa phía tôi", glyph: "🗑", shown: true, accent: "#EA580C" },
            { key: "recall", label: f.own ? tr("Thu hồi", "撤回", "ដកហូត", "Recall")
                                          : tr("Thu hồi (Admin)", "撤回 (管理员)", "ដកហូត (Admin)", "Recall (Admin)"),
              glyph: "↶", shown: f.mayRecall === true, accent: "#DC2626" },
            { key: "report", label: tr("Báo cáo", "举报", "រាយការណ៍", "Report"), glyph: "⚑", shown: f.own !== true,
              accent: "#EA580C" }
        ]
        return all.filter(e => e.shown)
    }
    function choose(action) {
        close()
        picked(action)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 400, 400)
    height: Math.min(parent ? parent.height - 32 : 600, content.implicitHeight + 32)
    modal: true
    padding: 16
    background: Rectangle { radius: 20; color: Theme.isDark ? "#1E293B" : "#FFFFFF" }

    contentItem: Flickable {
        clip: true
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: content
            width: parent.width
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: "Thao tác tin nhắn"
                    font: Theme.titleMedium
                    color: Theme.textPrimary
                }
                ToolButton {
                    objectName: "messageActionSheetClose"
                    text: "✕"
                    palette.buttonText: Theme.textPrimary
                    Accessible.name: "Đóng"
                    onClicked: sheet.close()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 48
                radius: 24
                color: Theme.isDark ? "#334155" : "#F1F5F9"
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 4
                    Repeater {
                        model: sheet.reactions
                        delegate: ToolButton {
                            required property string modelData
                            required property int index
                            objectName: "sheetReaction_" + index
                            Layout.fillWidth: true
                            text: modelData.indexOf("❤") >= 0 ? "♥" : modelData
                            palette.buttonText: modelData.indexOf("❤") >= 0 ? "#EF4444" : Theme.textPrimary
                            font.pixelSize: 22
                            font.family: Theme.emojiFontFamily
                            onClicked: { sheet.reacted(modelData); sheet.close() }
                        }
                    }
                    ToolButton {
                        objectName: "sheetReactionMore"
                        Accessible.name: "Thêm biểu tượng cảm xúc"
                        contentItem: VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "add_reaction"; color: Theme.textSecondary }
                        onClicked: { sheet.close(); sheet.moreReactionsRequested() }
                    }
                }
            }
            GridLayout {
                id: grid
                Layout.fillWidth: true
                columns: 4
                columnSpacing: 8
                rowSpacing: 10
                Repeater {
                    model: sheet.entries()
                    delegate: ChatItemDelegate {
                        id: cell
                        required property var modelData
                        objectName: "sheetEntry_" + modelData.key
                        Layout.preferredWidth: (grid.width - 24) / 4
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        padding: 2
                        onClicked: sheet.choose(modelData.key)
                        onPressAndHold: if (modelData.holdable) { sheet.close(); sheet.heldDetails() }
                        contentItem: ColumnLayout {
                            spacing: 4
                            Rectangle {
                                Layout.alignment: Qt.AlignHCenter
                                implicitWidth: 40
                                implicitHeight: 40
                                radius: 20
                                readonly property color accent: cell.modelData.accent || Theme.primary
                                color: Qt.rgba(accent.r, accent.g, accent.b, 0.10)
                                border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)
                                Text {
                                    anchors.centerIn: parent
                                    text: cell.modelData.glyph
                                    textFormat: Text.PlainText
                                    color: parent.accent
                                    font.pixelSize: 18
                                }
                                Rectangle {
                                    visible: !!cell.modelData.badge
                                    x: parent.width - width / 2 - 4
                                    y: -4
                                    radius: 6
                                    color: "#16A34A"
                                    implicitWidth: badgeText.implicitWidth + 6
                                    implicitHeight: badgeText.implicitHeight + 2
                                    Text {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: cell.modelData.badge || ""
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font.bold: true
                                        font.pixelSize: 8
                                    }
                                }
                            }
                            Text {
                                objectName: "sheetLabel_" + cell.modelData.key
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: cell.modelData.label
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }
            }
        }
    }
}
