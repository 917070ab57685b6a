import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Under a bubble's content: edited, the time with its full form on hover,
// the delivery mark of an own message, the mark of a sender that decryption
// cannot vouch for or of a device its owner left unsigned, and the lock of an
// encrypted one.
Row {
    id: timeRow
    objectName: "timeLine"

    property bool own: false
    property bool edited: false
    property string timeText
    property string fullTime
    property string status
    property bool seen: false
    property bool canRetry: false
    property string failureReason
    property bool encrypted: false
    // The bubble's authenticity name: "notGuaranteed" and "unsignedDevice" are marked here.
    property string authenticity
    readonly property bool deviceUnsigned: authenticity === "unsignedDevice"
    // Came unencrypted into an encrypted room: marked where the lock would be.
    readonly property bool notEncrypted: authenticity === "notEncrypted"
    readonly property color tint: own ? (Theme.isDark ? "#93C5FD" : "#60A5FA")
                                      : (Theme.isDark ? Qt.rgba(1, 1, 1, 0.38) : "#94A3B8")
    readonly property alias sendState: mark

    signal retryRequested()

    spacing: 4

    Text {
        objectName: "editedMark"
        visible: timeRow.edited
        anchors.verticalCenter: parent.verticalCenter
        text: "(đã chỉnh sửa) "
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.italic: true
        color: timeRow.tint
    }
    Text {
        objectName: "timeText"
        anchors.verticalCenter: parent.verticalCenter
        text: timeRow.timeText
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 10
        color: timeRow.tint
        HoverHandler { id: timeHover }
        HoverTip {
            shown: timeHover.hovered
            text: timeRow.fullTime
        }
    }
    MessageSendState {
        id: mark
        visible: timeRow.own
        anchors.verticalCenter: parent.verticalCenter
        status: timeRow.status
        isSeen: timeRow.seen
        canRetry: timeRow.canRetry
        failureReason: timeRow.failureReason
        tint: timeRow.tint
        onRetryRequested: timeRow.retryRequested()
    }
    VeskaIcon {
        objectName: "authenticityMark"
        visible: timeRow.deviceUnsigned || timeRow.authenticity === "notGuaranteed"
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        name: "gpp_maybe"
        color: timeRow.deviceUnsigned ? "#EF4444" : "#F59E0B"
        HoverHandler { id: authenticityHover }
        HoverTip {
            objectName: "authenticityToolTip"
            shown: authenticityHover.hovered
            text: timeRow.deviceUnsigned ? L10n.deviceNotVerifiedByOwner : L10n.authenticityNotGuaranteed
        }
    }
    VeskaIcon {
        objectName: "encryptedMark"
        visible: timeRow.encrypted
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        name: "lock"
        color: timeRow.tint
    }
    VeskaIcon {
        objectName: "notEncryptedMark"
        visible: timeRow.notEncrypted
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        name: "lock_open"
        color: "#EF4444"
        HoverHandler { id: notEncryptedHover }
        HoverTip {
            objectName: "notEncryptedToolTip"
            shown: notEncryptedHover.hovered
            text: L10n.messageNotEncrypted
        }
    }
}
