import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat

// Picks a person to share as a contact card: send at once, or insert into the composer.
Popup {
    id: sheet
    objectName: "chatSendContactSheet"

    property string roomId: ""
    property string composerText: ""
    readonly property alias controller: contacts

    signal sendTextRequested(string text)
    signal composerTextRequested(string text)

    function show() {
        search.text = ""
        contacts.refresh()
        open()
        // A short list is read at a glance; a long one is searched.
        if (contacts.totalCount > 5)
            search.forceActiveFocus()
    }

    ChatContactCardController {
        id: contacts
        roomId: sheet.roomId
        composerText: sheet.composerText
        onSendTextRequested: (text) => sheet.sendTextRequested(text)
        onComposerTextRequested: (text) => sheet.composerTextRequested(text)
    }

    // The sheet closes before the card goes anywhere.
    function choose(userId, sendNow) {
        close()
        contacts.pick(userId, sendNow)
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width, 520) : 0
    height: parent ? Math.min(parent.height * 0.75, implicitHeight) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: Rectangle {
        color: Theme.isDark ? "#1E293B" : "#FFFFFF"
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 8
        MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text { text: "🪪"; color: "#16A34A"; font.pixelSize: 22 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "chatSendContactTitle"
                    text: "Chia sẻ danh thiếp liên hệ"
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "chatSendContactCount"
                    Layout.fillWidth: true
                    text: contacts.totalCount + " liên hệ có sẵn trong danh bạ doanh nghiệp"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
            ToolButton {
                objectName: "chatSendContactClose"
                text: "✕"
                Accessible.name: "Đóng"
                onClicked: sheet.close()
            }
        }
        TextField {
            id: search
            objectName: "chatSendContactSearch"
            Layout.fillWidth: true
            placeholderText: "Tìm kiếm theo tên hoặc mã tài khoản..."
            font.family: Theme.fontFamily
            leftPadding: 32
            rightPadding: clear.visible ? 36 : 8
            onTextChanged: contacts.query = text.trim()
            Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "🔍"; color: Theme.textSecondary }
            ToolButton {
                id: clear
                objectName: "chatSendContactClear"
                visible: contacts.query !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                Accessible.name: "Xóa tìm kiếm"
                onClicked: search.text = ""
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        Text {
            textFormat: Text.PlainText
            objectName: "chatSendContactEmpty"
            visible: contacts.contacts.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: contacts.query === "" ? "Không có liên hệ khả dụng"
                                        : "Không tìm thấy liên hệ khớp với \"" + contacts.query + "\""
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.textSecondary
        }
        ListView {
            objectName: "chatSendContactList"
            visible: contacts.contacts.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            model: contacts.contacts
            delegate: ChatItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "chatSendContactRow_" + index
                width: ListView.view.width
                onClicked: sheet.choose(modelData.userId, true)
                Rectangle {
                    visible: row.index > 0
                    x: 60
                    width: parent.width - x
                    height: 1
                    color: Theme.border
                }
                contentItem: RowLayout {
                    spacing: 12
                    VeskaAvatar {
                        size: 36
                        avatarUrl: row.modelData.avatarUrl
                        name: row.modelData.displayName
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            spacing: 6
                            Text {
                                Layout.fillWidth: true
                                text: row.modelData.displayName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                color: Theme.textPrimary
                            }
                            Rectangle {
                                visible: row.modelData.inCurrentRoom
                                radius: 6
                                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                                implicitWidth: chip.implicitWidth + 10
                                implicitHeight: chip.implicitHeight + 4
                                Text {
                                    id: chip
                                    objectName: "chatSendContactInRoom_" + row.index
                                    anchors.centerIn: parent
                                    text: "Trong phòng"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                    color: Theme.accentText
                                }
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.userId
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                    ToolButton {
                        objectName: "chatSendContactInsert_" + row.index
                        text: "📝"
                        ToolTip.visible: hovered
                        ToolTip.text: "Chèn vào ô soạn tin"
                        Accessible.name: "Chèn vào ô soạn tin"
                        onClicked: sheet.choose(row.modelData.userId, false)
                    }
                    ToolButton {
                        objectName: "chatSendContactSend_" + row.index
                        text: "➤"
                        palette.buttonText: Theme.accentText
                        ToolTip.visible: hovered
                        ToolTip.text: "Gửi danh thiếp ngay"
                        Accessible.name: "Gửi danh thiếp ngay"
                        onClicked: sheet.choose(row.modelData.userId, true)
                    }
                }
            }
        }
    }
}
