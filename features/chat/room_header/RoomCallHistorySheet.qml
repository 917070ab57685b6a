import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The calls of the loaded part of the room's timeline, newest first, with
// older history on demand; a card calls back.
Popup {
    id: sheet

    // RoomCallsController, or a test's stand-in.
    property var calls
    // Calls are called back only where the room allows it (not in groups).
    property bool canCallBack: true

    signal callAgainRequested(string rowId)

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    width: parent ? parent.width : 0
    height: parent ? Math.round(parent.height * 0.7) : 0
    y: parent ? parent.height - height : 0
    padding: 16
    onOpened: calls.followHistory(true)
    onClosed: calls.followHistory(false)
    background: Rectangle {
        color: Theme.surface
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: "Lịch sử cuộc gọi"
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
            ToolButton {
                text: "✕"
                Accessible.name: "Đóng"
                onClicked: sheet.close()
            }
        }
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
            visible: !!sheet.calls && sheet.calls.historyRows.length === 0
            text: "Chưa có cuộc gọi trong phần đã tải"
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        ListView {
            objectName: "callHistoryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sheet.calls ? sheet.calls.historyRows : []
            spacing: 4
            delegate: CallHistoryCard {
                required property var modelData
                width: ListView.view.width
                call: modelData
                canCallBack: sheet.canCallBack
                onCallBack: {
                    sheet.close()
                    sheet.callAgainRequested(modelData.id)
                }
            }
        }
        Text {
            visible: !!sheet.calls && sheet.calls.historyLoadFailed
            text: "Không tải được tin cũ hơn. Vui lòng thử lại."
            color: Theme.error
            font: Theme.bodySmall
        }
        Button {
            objectName: "callHistoryMore"
            Layout.alignment: Qt.AlignHCenter
            visible: !!sheet.calls && (sheet.calls.historyHasMore || sheet.calls.historyLoadFailed)
            enabled: !!sheet.calls && !sheet.calls.historyLoading
            text: !sheet.calls ? "" : sheet.calls.historyLoading ? "Đang tải…"
                                   : sheet.calls.historyLoadFailed ? "Thử lại" : "Tải tin cũ hơn"
            onClicked: sheet.calls.loadMoreHistory()
        }
    }
}
