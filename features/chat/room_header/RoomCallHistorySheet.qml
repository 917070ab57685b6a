import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The room's calls (CallHistoryPanel) in a sheet from the bottom.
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
        CallHistoryPanel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            calls: sheet.calls
            canCallBack: sheet.canCallBack
            // Asked while the history is still followed: closing forgets the rows.
            onCallAgainRequested: rowId => {
                sheet.callAgainRequested(rowId)
                sheet.close()
            }
        }
    }
}
