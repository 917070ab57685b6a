import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The menu of one message of the pane's thread, anchored to the row or to
// its toolbar: quick reactions, quote, copy, forward, task, pin and recall.
// Every entry closes the menu before it acts.
Popup {
    id: menu
    objectName: "paneMessageMenu"

    required property PaneThreads threads
    property string eventId
    property var flags: ({})

    signal reactionChosen(string eventId, string key)
    signal moreReactionsRequested(string eventId)
    signal taskRequested(string text)

    // Nothing opens within 400 ms of the last menu, or before the anchor has a size.
    function openAt(anchor, id) {
        const conversation = threads.conversation
        if (!conversation.claimMenu() || !anchor || anchor.width <= 0 || !Overlay.overlay)
            return
        const actions = conversation.messageActions(id)
        if (actions.copyLabel === undefined)
            return
        eventId = id
        flags = actions
        const box = anchor.mapToItem(Overlay.overlay, 0, 0)
        const spot = conversation.menuPosition(Qt.rect(box.x, box.y, anchor.width, anchor.height),
                                               Qt.size(Overlay.overlay.width, Overlay.overlay.height),
                                               actions.canRecall === true)
        x = spot.x
        y = spot.y
        open()
    }
    function reply() {
        close()
        if (flags.canReply === true)
            threads.composer.setReply(eventId)
    }

    parent: Overlay.overlay
    width: 248
    padding: 8
    modal: true
    Overlay.modal: Rectangle {
        color: "transparent"
        Accessible.name: "Đóng thao tác tin nhắn"
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
    background: Rectangle { radius: 12; color: Theme.surface; border.color: Theme.border }
    contentItem: ColumnLayout {
        spacing: 2
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 2
            Repeater {
                model: ["👍", "❤️", "😂", "😮", "😢", "🔥"]
                delegate: ToolButton {
                    required property string modelData
                    text: modelData
                    implicitWidth: 30
                    padding: 0
                    font.pixelSize: 17
                    onClicked: { menu.close(); menu.reactionChosen(menu.eventId, modelData) }
                }
            }
            RoundButton {
                objectName: "paneMenuMoreReactions"
                implicitWidth: 30
                implicitHeight: 30
                contentItem: VeskaIcon { name: "add"; width: 16; height: 16; color: Theme.textSecondary }
                onClicked: { menu.close(); menu.moreReactionsRequested(menu.eventId) }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        ChatItemDelegate { objectName: "paneMenuQuote"; Layout.fillWidth: true; text: "Trích dẫn trả lời"; onClicked: menu.reply() }
        ChatItemDelegate {
            objectName: "paneMenuCopy"
            visible: (menu.flags.copyLabel || "") !== ""
            Layout.fillWidth: true
            text: menu.flags.copyLabel || ""
            onClicked: { menu.close(); menu.threads.conversation.copy(menu.eventId) }
        }
        ChatItemDelegate {
            objectName: "paneMenuForward"
            Layout.fillWidth: true
            text: "Chuyển tiếp"
            onClicked: {
                menu.close()
                AppRouter.push("/forward-message/" + encodeURIComponent(menu.eventId) + "?roomId="
                               + encodeURIComponent(menu.threads.roomId))
            }
        }
        ChatItemDelegate {
            objectName: "paneMenuTask"
            visible: menu.flags.canCreateTask === true
            Layout.fillWidth: true
            text: "Tạo việc / Lịch"
            palette.text: "#8E24AA"
            onClicked: { menu.close(); menu.taskRequested(menu.flags.body || "") }
        }
        ChatItemDelegate {
            objectName: "paneMenuPin"
            Layout.fillWidth: true
            text: menu.flags.pinned === true ? "Bỏ ghim tin nhắn" : "Ghim tin nhắn"
            palette.text: "#F59E0B"
            onClicked: { menu.close(); menu.threads.conversation.togglePin(menu.eventId) }
        }
        Rectangle { visible: menu.flags.canRecall === true; Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        ChatItemDelegate {
            objectName: "paneMenuRecall"
            visible: menu.flags.canRecall === true
            Layout.fillWidth: true
            text: "Thu hồi tin nhắn"
            palette.text: Theme.error
            onClicked: { menu.close(); menu.threads.conversation.recall(menu.eventId) }
        }
    }
}
