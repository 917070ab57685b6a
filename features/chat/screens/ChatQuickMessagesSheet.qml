import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The fixed quick messages; a tap closes the sheet and sends the text at once.
ChatBottomSheet {
    id: sheet
    objectName: "chatQuickMessagesSheet"

    required property ChatComposerController controller

    title: "Tin nhắn mẫu nhanh"
    height: Math.min(parent ? parent.height : 480, list.contentHeight + 96)

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: sheet.controller.quickMessages
        delegate: ItemDelegate {
            required property string modelData
            required property int index
            objectName: "chatQuickMessage_" + index
            width: ListView.view.width
            text: "➤  " + modelData
            onClicked: {
                sheet.close()
                sheet.controller.sendStandaloneText(modelData)
            }
        }
    }
}
