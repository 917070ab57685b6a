import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The calls of the loaded part of a room's timeline, newest first, with
// older history on demand; a card calls back. The room's call history sheet
// and the call history page show it.
ColumnLayout {
    id: panel

    // RoomCallsController, or a test's stand-in.
    property var calls
    // Calls are called back only where the room allows it (not in groups).
    property bool canCallBack: true

    signal callAgainRequested(string rowId)

    spacing: 8
    Text {
        objectName: "callHistoryNote"
        Layout.fillWidth: true
        text: "Chỉ gồm sự kiện Matrix đã tải của phòng này; lịch sử có thể chưa đầy đủ."
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
    Text {
        objectName: "callHistoryEmpty"
        visible: !!panel.calls && panel.calls.historyRows.length === 0
        text: "Chưa có cuộc gọi trong phần đã tải"
        color: Theme.textSecondary
        font: Theme.bodyMedium
    }
    ListView {
        objectName: "callHistoryList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: panel.calls ? panel.calls.historyRows : []
        spacing: 4
        delegate: CallHistoryCard {
            required property var modelData
            width: ListView.view.width
            call: modelData
            canCallBack: panel.canCallBack
            onCallBack: panel.callAgainRequested(modelData.id)
        }
    }
    Text {
        visible: !!panel.calls && panel.calls.historyLoadFailed
        text: "Không tải được tin cũ hơn. Vui lòng thử lại."
        color: Theme.error
        font: Theme.bodySmall
    }
    Button {
        objectName: "callHistoryMore"
        Layout.alignment: Qt.AlignHCenter
        visible: !!panel.calls && (panel.calls.historyHasMore || panel.calls.historyLoadFailed)
        enabled: !!panel.calls && !panel.calls.historyLoading
        text: !panel.calls ? "" : panel.calls.historyLoading ? "Đang tải…"
                               : panel.calls.historyLoadFailed ? "Thử lại" : "Tải tin cũ hơn"
        onClicked: panel.calls.loadMoreHistory()
    }
}
