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
        contacts.query = ""
        contacts.refresh()
        open()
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
    height: parent ? parent.height * 0.8 : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: ColumnLayout {
        spacing: 8
        MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter }
        Text {
            text: "Gửi danh thiếp liên hệ"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            color: Theme.textPrimary
        }
        Text {
            objectName: "chatSendContactCount"
            text: contacts.totalCount + " liên hệ"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        TextField {
            objectName: "chatSendContactSearch"
            Layout.fillWidth: true
            placeholderText: "Tìm theo tên hoặc tài khoản"
            font.family: Theme.fontFamily
            onTextChanged: contacts.query = text
        }
        Text {
            objectName: "chatSendContactEmpty"
            visible: contacts.contacts.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 24
            horizontalAlignment: Text.AlignHCenter
            text: "Không có liên hệ nào"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.textSecondary
        }
        ListView {
            objectName: "chatSendContactList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: contacts.contacts
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "chatSendContactRow_" + index
                width: ListView.view.width
                onClicked: sheet.choose(modelData.userId, true)
                contentItem: RowLayout {
                    spacing: 12
                    VeskaAvatar {
                        size: 40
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
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                color: Theme.textPrimary
                            }
                            Text {
                                visible: row.modelData.inCurrentRoom
                                text: "Trong phòng này"
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                color: Theme.primary
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.userId
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                    Button {
                        objectName: "chatSendContactInsert_" + row.index
                        text: "Chèn"
                        flat: true
                        onClicked: sheet.choose(row.modelData.userId, false)
                    }
                    Button {
                        objectName: "chatSendContactSend_" + row.index
                        text: "Gửi"
                        highlighted: true
                        onClicked: sheet.choose(row.modelData.userId, true)
                    }
                }
            }
        }
    }
}
