import QtQuick
import Tessaly.App
import Tessaly.Widgets

// Stands in for a message that cannot be decrypted; a missing key or one
// that starts too late can be asked for with a tap. A message sent with a
// key of another sender's device stands here too, with a line of its own.
Rectangle {
    id: failure
    objectName: "decryptionFailureBubble"

    // "missingKey", "earlierIndex", "integrityFailure"; anything else is unknown.
    property string failureKind
    property bool senderMismatch: false
    readonly property string kind: senderMismatch ? "integrityFailure"
                                 : ["missingKey", "earlierIndex", "integrityFailure"].indexOf(failureKind) >= 0
                                   ? failureKind : "unknown"
    readonly property bool canRequest: kind === "missingKey" || kind === "earlierIndex"
    readonly property color accent: kind === "integrityFailure" ? "#EF4444" : "#F59E0B"

    signal requestKey()

    implicitWidth: Math.min(row.implicitWidth + 20, 320)
    implicitHeight: row.implicitHeight + 16
    radius: 12
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.15)
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.4)

    Row {
        id: row
        x: 10
        y: 8
        spacing: 8
        VeskaIcon {
            objectName: "decryptionFailureIcon"
            width: 22
            height: 22
            name: failure.kind === "integrityFailure" ? "gpp_bad" : "lock_clock"
            color: failure.accent
        }
        Column {
            spacing: 2
            Text {
                objectName: "decryptionFailureTitle"
                text: "Tin nhắn chưa thể giải mã"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "decryptionFailureDetail"
                width: Math.min(implicitWidth, 258)
                wrapMode: Text.WordWrap
                text: failure.senderMismatch ? "Tin nhắn này được gửi bằng khóa không thuộc về người gửi."
                    : failure.kind === "missingKey" ? "Chạm để yêu cầu khoá từ thiết bị khác"
                    : failure.kind === "earlierIndex" ? "Khoá hiện có bắt đầu muộn hơn tin nhắn này. Cần khoá cho tin nhắn trước đó từ bản sao lưu hoặc thiết bị cũ."
                    : failure.kind === "integrityFailure" ? "Không thể xác minh tính toàn vẹn của tin nhắn. Không tự động khôi phục; hãy kiểm tra với người gửi."
                    : "Tin nhắn chưa thể giải mã."
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.textSecondary
            }
        }
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        enabled: failure.canRequest
        onTapped: failure.requestKey()
    }
}
