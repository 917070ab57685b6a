import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The fixed quick messages, then the user's saved ones; a tap closes the
// sheet and sends the text at once.
ChatBottomSheet {
    id: sheet
    objectName: "chatQuickMessagesSheet"

    required property ChatComposerController controller

    title: "Tin nhắn mẫu nhanh"
    // Read again on every opening: a template may have been saved meanwhile
    // (templates are only ever added, so a new count means new texts).
    onAboutToShow: {
        const fresh = sheet.controller.quickMessagesWithSaved()
        if (fresh.length !== list.count)
            list.model = fresh
    }
    height: Math.min(parent ? parent.height : 480, list.contentHeight + 96)

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: sheet.controller.quickMessagesWithSaved()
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
