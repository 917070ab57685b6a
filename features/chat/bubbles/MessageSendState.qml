import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The delivery mark of an own message: sending, failed with its retry, sent
// or seen. A retry in progress shows as sending until it ends.
Row {
    id: mark
    objectName: "messageSendState"

    // "sending", "sent", "synced" or "error".
    property string status
    property bool isSeen: false
    property bool canRetry: false
    // Why the send failed, for the failed mark's tip; empty says only that it failed.
    property string failureReason
    property bool retrying: false
    property color tint: Theme.textTertiary

    signal retryRequested()

    // The retry ended; a failure keeps the message and says so.
    function retryEnded(sent) {
        retrying = false
        if (!sent)
            SnackBar.show(mark, "Gửi thất bại. Tin nhắn vẫn được giữ lại.", 4000)
    }

    spacing: 4

    // Made only while a message is on its way: every own row has this mark.
    Loader {
        active: mark.status === "sending" || mark.retrying
        visible: active
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: BusyIndicator {
            objectName: "sendStateSending"
            running: true
            width: 10
            height: 10
            ToolTip.visible: sendingHover.hovered
            ToolTip.text: "Đang gửi"
            HoverHandler { id: sendingHover }
        }
    }
    VeskaIcon {
        objectName: "sendStateFailed"
        visible: mark.status === "error" && !mark.retrying
        width: 13
        height: 13
        anchors.verticalCenter: parent.verticalCenter
        name: "error_outline"
        color: Theme.error
        HoverHandler { id: failedHover }
        HoverTip {
            objectName: "sendStateFailedTip"
            shown: mark.status === "error" && !mark.retrying && failedHover.hovered
            text: mark.failureReason ? "Gửi thất bại. " + mark.failureReason : "Gửi thất bại"
        }
    }
    Text {
        objectName: "sendStateRetry"
        visible: mark.status === "error" && !mark.retrying && mark.canRetry
        anchors.verticalCenter: parent.verticalCenter
        text: "Gửi lại"
        font.pixelSize: 11
        font.bold: true
        color: Theme.error
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (mark.retrying)
                    return
                mark.retrying = true
                mark.retryRequested()
            }
        }
    }
    VeskaIcon {
        id: doneMark
        objectName: "sendStateDone"
        visible: (mark.status === "sent" || mark.status === "synced") && !mark.retrying
        width: 13
        height: 13
        anchors.verticalCenter: parent.verticalCenter
        name: mark.isSeen ? "done_all" : "check"
        color: mark.tint
        HoverTip {
            shown: doneMark.visible && doneHover.hovered
            text: mark.isSeen ? "Đã xem" : "Gửi thành công tới máy chủ"
        }
        HoverHandler { id: doneHover }
    }
}
