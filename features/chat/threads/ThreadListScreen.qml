import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The threads of one room over the whole window: searched, filtered, marked
// read, paged from the homeserver; a tap opens the thread.
Popup {
    id: screen
    objectName: "threadListScreen"

    property string roomId
    property string initialFilter: "all"
    readonly property ThreadListController controller: threads

    signal threadRequested(string rootEventId)

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.background }

    ThreadListController {
        id: threads
        roomId: screen.roomId
        initialFilter: screen.initialFilter
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(messenger, text, durationMs, tone)
    }

    contentItem: SnackBarHost {
        id: messenger

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 56
                color: Theme.appBarBackground
                ToolButton {
                    objectName: "threadListBack"
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                    onClicked: screen.close()
                }
                Text {
                    anchors.centerIn: parent
                    text: "Luồng thảo luận"
                    font: Theme.titleMedium
                    color: Theme.textPrimary
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    ToolButton {
                        objectName: "threadListMarkAll"
                        visible: threads.unreadCount > 0
                        contentItem: VeskaIcon { name: "done_all"; color: Theme.textPrimary }
                        ToolTip.visible: hovered
                        ToolTip.text: "Đánh dấu tất cả luồng đã đọc"
                        onClicked: threads.markAllRead()
                    }
                    ToolButton {
                        objectName: "threadListFilterButton"
                        contentItem: VeskaIcon { name: "sort_by_alpha"; color: Theme.textPrimary }
                        onClicked: filterMenu.open()
                        Menu {
                            id: filterMenu
                            y: parent.height
                            MenuItem {
                                objectName: "threadFilterAll"
                                text: (threads.filter === "all" ? "✓ " : "") + "Tất cả các luồng"
                                onTriggered: threads.selectFilter("all")
                            }
                            MenuItem {
                                objectName: "threadFilterUnread"
                                text: (threads.filter === "unread" ? "✓ " : "") + "Chưa đọc" + (threads.unreadCount > 0 ? "  (" + threads.unreadCount + ")" : "")
                                onTriggered: threads.selectFilter("unread")
                            }
                            MenuItem {
                                objectName: "threadFilterParticipating"
                                text: (threads.filter === "participating" ? "✓ " : "") + "Luồng đã tham gia"
                                onTriggered: threads.selectFilter("participating")
                            }
                        }
                    }
                }
            }
            ChatTextField {
                id: search
                objectName: "threadListSearch"
                Layout.fillWidth: true
                Layout.margins: 12
                leftPadding: 34
                placeholderText: "Tìm kiếm luồng thảo luận..."
                onTextChanged: threads.searchText = text
                Keys.onEscapePressed: event => {
                    text = ""
                    focus = false
                    event.accepted = true
                }
                VeskaIcon { x: 8; anchors.verticalCenter: parent.verticalCenter; name: "search"; width: 18; height: 18; color: Theme.textSecondary }
                ToolButton {
                    objectName: "threadListSearchClear"
                    visible: search.text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: VeskaIcon { name: "cancel"; width: 18; height: 18; color: Theme.textSecondary }
                    onClicked: { search.text = ""; search.focus = false }
                }
            }
            Rectangle {
                objectName: "threadListFilterBanner"
                visible: threads.filter !== "all"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                implicitHeight: visible ? 36 : 0
                radius: 8
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    Text {
                        Layout.fillWidth: true
                        text: threads.filter === "unread" ? "Đang hiển thị luồng chưa đọc" : "Đang hiển thị luồng bạn đã tham gia"
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "threadListClearFilter"
                        text: "Bỏ lọc"
                        font.bold: true
                        font.pixelSize: 13
                        color: Theme.accentText
                        TapHandler { onTapped: threads.clearFilter() }
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: threads.loading && list.count === 0
                    running: visible
                }
                ListView {
                    id: list
                    objectName: "threadListRows"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: count > 0
                    clip: true
                    spacing: 8
                    model: threads.rows
                    delegate: ThreadListCard {
                        width: ListView.view.width
                        onOpened: rootEventId => screen.threadRequested(rootEventId)
                        onMarkReadRequested: rootEventId => threads.markThreadRead(rootEventId)
                    }
                    onContentYChanged: {
                        if (contentHeight - (contentY + height) < 200 && !threads.loadingMore && threads.canLoadMore)
                            threads.loadMore()
                    }
                    onDragEnded: if (contentY < -60) threads.reload()
                    footer: Item {
                        width: list.width
                        height: threads.loadingMore || threads.canLoadMore || threads.failed ? 48 : 0
                        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: threads.loadingMore; running: visible }
                        MessageDialogButton {
                            objectName: "threadListLoadMore"
                            anchors.centerIn: parent
                            visible: !threads.loadingMore && threads.canLoadMore && !threads.failed
                            flat: true
                            text: "Tải thêm luồng cũ hơn"
                            onClicked: threads.loadMore()
                        }
                        Row {
                            anchors.centerIn: parent
                            visible: !threads.loadingMore && threads.failed
                            spacing: 8
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "Không thể tải thêm luồng."; font: Theme.bodySmall; color: Theme.error }
                            MessageDialogButton { text: "Thử lại"; flat: true; onClicked: threads.loadMore() }
                        }
                    }
                }
                Column {
                    objectName: "threadListFailed"
                    visible: list.count === 0 && !threads.loading && threads.failed
                    anchors.centerIn: parent
                    spacing: 8
                    Text { objectName: "threadListFailedText"; anchors.horizontalCenter: parent.horizontalCenter; text: "Không thể tải danh sách luồng thảo luận."; font: Theme.bodyMedium; color: Theme.error }
                    MessageDialogButton { objectName: "threadListRetry"; anchors.horizontalCenter: parent.horizontalCenter; text: "Thử lại"; onClicked: threads.reload() }
                }
                Column {
                    objectName: "threadListEmpty"
                    visible: list.count === 0 && !threads.loading && !threads.failed
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    spacing: 8
                    VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "forum"; width: 56; height: 56; color: Theme.textTertiary }
                    Text {
                        objectName: "threadListEmptyTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: threads.emptyTitle
                        textFormat: Text.PlainText
                        font: Theme.titleSmall
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "threadListEmptyHint"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: threads.emptyHint
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                    MessageDialogButton {
                        objectName: "threadListEmptyLoadMore"
                        visible: threads.canLoadMore && !threads.loadingMore
                        anchors.horizontalCenter: parent.horizontalCenter
                        flat: true
                        text: "Tải thêm luồng cũ hơn"
                        onClicked: threads.loadMore()
                    }
                }
            }
        }
    }
}
