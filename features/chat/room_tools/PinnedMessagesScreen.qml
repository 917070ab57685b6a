import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A room's pinned messages, which every member sees, and the messages the
// user starred there. A card leads back to its message in the chat.
Rectangle {
    id: screen
    objectName: "pinnedMessagesScreen"

    property string roomId
    // Every caller opens the pinned tab.
    property int initialTab: 0
    // PinnedMessagesController, or a test's own.
    property var controller: ownController

    function jump(eventId) {
        controller.jumpTo(eventId)
        if (AppRouter.canPop())
            AppRouter.pop()
        else
            AppRouter.go(AppRouter.roomPath(roomId))
    }

    color: Theme.background

    PinnedMessagesController {
        id: ownController
        roomId: screen.roomId
    }
    Connections {
        target: screen.controller
        function onFeedback(text, durationMs, error) {
            if (error)
                SnackBar.showError(screen, text, durationMs)
            else
                SnackBar.show(screen, text, durationMs)
        }
    }
    RoomConfirmDialog {
        id: confirmUnpin
        objectName: "unpinConfirm"
        property string eventId
        icon: "push_pin"
        title: "Bỏ ghim tin nhắn?"
        text: "Tin nhắn này sẽ không còn xuất hiện trên thanh ghim đầu phòng trò chuyện của các thành viên."
        confirmText: "Bỏ ghim"
        onConfirmed: screen.controller.unpin(eventId)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        VeskaAppBar {
            Layout.fillWidth: true
            title: "Ghim & Đánh dấu sao"
        }
        Text {
            objectName: "pinnedRoomTitle"
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: screen.controller.roomTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textSecondary
            font: Theme.labelSmall
        }
        TabBar {
            id: tabs
            Layout.fillWidth: true
            currentIndex: 0
            background: Rectangle { color: Theme.surface }
            ChatTabButton { objectName: "pinnedTab"; text: "📌 Đã ghim trong phòng" }
            ChatTabButton { objectName: "starredTab"; text: "⭐ Đã đánh dấu sao" }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // Pinned
            Item {
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: screen.controller.pinnedLoading
                    running: visible
                }
                Text {
                    objectName: "pinnedError"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: screen.controller.pinnedError !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.controller.pinnedError
                    textFormat: Text.PlainText
                    color: Theme.error
                }
                PinnedEmptyState {
                    objectName: "pinnedEmpty"
                    visible: !screen.controller.pinnedLoading && screen.controller.pinnedError === ""
                             && screen.controller.pinnedCards.length === 0
                    icon: "push_pin_outlined"
                    title: "Chưa có tin nhắn nào được ghim"
                    hint: screen.controller.pinnedIdCount === 0
                          ? "Nhấn giữ hoặc bấm chuột phải vào bất kỳ tin nhắn nào trong phòng và chọn \"Ghim\" để lưu tại đây."
                          : "Các tin nhắn ghim trước đây có thể đã bị thu hồi hoặc xóa."
                }
                ListView {
                    objectName: "pinnedList"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: screen.controller.pinnedCards.length > 0
                    boundsBehavior: Flickable.DragOverBounds
                    spacing: 10
                    clip: true
                    model: screen.controller.pinnedCards
                    header: Item {
                        width: ListView.view.width
                        height: banner.height + 10
                        Rectangle {
                            id: banner
                            width: parent.width
                            height: bannerText.implicitHeight + 16
                            radius: 8
                            color: Theme.accentSurface
                            Text {
                                id: bannerText
                                anchors.centerIn: parent
                                width: parent.width - 16
                                wrapMode: Text.Wrap
                                text: "Mọi thành viên trong phòng đều có thể thấy các tin nhắn đã ghim này."
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                            }
                        }
                    }
                    footer: Text {
                        objectName: "pinnedOlder"
                        readonly property int older: screen.controller.pinnedIdCount - screen.controller.pinnedCards.length
                        width: ListView.view.width
                        height: older > 0 ? implicitHeight + 16 : 0
                        visible: older > 0
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "+ " + older + " tin nhắn ghim cũ hơn chưa được tải về bộ nhớ"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    delegate: PinnedMessageCard {
                        required property var modelData
                        required property int index
                        objectName: "pinnedCard_" + index
                        width: ListView.view.width
                        senderName: modelData.senderName
                        senderAvatar: modelData.senderAvatar
                        time: modelData.time
                        text: modelData.text
                        linkText: "Chuyển đến tin gốc"
                        actionIcon: "push_pin"
                        actionTip: "Bỏ ghim tin nhắn này"
                        actionTint: Theme.primary
                        onOpened: screen.jump(modelData.eventId)
                        onActionTriggered: {
                            confirmUnpin.eventId = modelData.eventId
                            confirmUnpin.open()
                        }
                    }
                }
            }

            // Starred
            Item {
                PinnedEmptyState {
                    objectName: "starredEmpty"
                    visible: screen.controller.starredCards.length === 0
                    icon: "star"
                    title: "Chưa có tin nhắn đánh dấu sao"
                    hint: "Đánh dấu sao các tin nhắn quan trọng để xem lại riêng cho tài khoản của bạn mọi lúc."
                }
                ListView {
                    objectName: "starredList"
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    clip: true
                    model: screen.controller.starredCards
                    delegate: PinnedMessageCard {
                        required property var modelData
                        required property int index
                        objectName: "starredCard_" + index
                        width: ListView.view.width
                        senderName: modelData.senderName
                        time: modelData.time
                        text: modelData.text
                        linkText: "Xem trong cuộc trò chuyện"
                        actionIcon: "star"
                        actionTip: "Bỏ đánh dấu sao"
                        actionTint: "#F59E0B"
                        onOpened: screen.jump(modelData.eventId)
                        onActionTriggered: screen.controller.unstar(modelData.eventId)
                    }
                }
            }
        }
    }
}
