import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The face data agreement, shown full screen before face tagging is enabled
// or its consent renewed: the document, two confirmations and the answer.
// It answers once, true only through its accept button; declining, going
// back or being taken off the navigator answer false.
Rectangle {
    id: page
    objectName: "faceConsentPage"

    property bool renewal: false
    // Both start unticked on every opening.
    property bool sensitive: false
    property bool agree: false
    property bool hasAnswered: false

    signal answered(bool agreed)

    function answer(agreed) {
        if (hasAnswered)
            return
        hasAnswered = true
        answered(agreed)
    }

    readonly property real columnWidth: Math.min(760, width - 32)

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: Theme.background

    StackView.onRemoved: answer(false)
    Shortcut {
        enabled: page.visible
        sequences: [StandardKey.Back, "Escape"]
        onActivated: page.answer(false)
    }

    FacePageBar {
        id: appBar
        objectName: "faceConsent"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        z: 1
        title: "Thoả thuận dữ liệu khuôn mặt"
        backName: "faceConsentBack"
        onBack: page.answer(false)
    }

    Flickable {
        id: documentView
        objectName: "faceConsentDocumentView"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: footer.top }
        clip: true
        contentWidth: width
        contentHeight: documentText.height + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        AIMarkdownMessage {
            id: documentText
            objectName: "faceConsentDocument"
            x: (documentView.width - width) / 2
            y: 16
            width: page.columnWidth
            content: FaceConsentTexts.document
            isStreaming: false
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: confirmations.implicitHeight + 24
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: Theme.border }

        ColumnLayout {
            id: confirmations
            x: (parent.width - width) / 2
            y: 12
            width: page.columnWidth
            spacing: 4

            FaceConsentCheck {
                objectName: "face-consent-sensitive"
                Layout.fillWidth: true
                text: "Tôi hiểu mẫu khuôn mặt là dữ liệu sinh trắc học — dữ liệu cá nhân nhạy cảm."
                checked: page.sensitive
                onToggled: page.sensitive = checked
            }
            FaceConsentCheck {
                objectName: "face-consent-agree"
                Layout.fillWidth: true
                text: "Tôi đã đọc toàn bộ thoả thuận và tự nguyện đồng ý cho việc xử lý nêu trên."
                checked: page.agree
                onToggled: page.agree = checked
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                VeskaButton {
                    objectName: "face-consent-decline"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    variant: VeskaButton.Outline
                    text: "Không đồng ý"
                    pressedAction: () => page.answer(false)
                }
                VeskaButton {
                    objectName: "face-consent-accept"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    variant: VeskaButton.Primary
                    text: page.renewal ? "Xác nhận gia hạn" : "Đồng ý và tiếp tục"
                    pressedAction: () => page.answer(true)
                    enabled: page.sensitive && page.agree
                }
            }
        }
    }
}
