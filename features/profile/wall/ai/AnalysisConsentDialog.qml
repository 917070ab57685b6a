import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Asks before a colleague's profile and posts go to the named AI provider.
// Closing it any other way refuses.
Dialog {
    id: consent
    objectName: "analysisConsentDialog"

    property string notice
    property bool answeredOnce: false
    signal answered(bool accepted)

    function ask(text) {
        notice = text
        answeredOnce = false
        open()
    }
    function finish(accepted) {
        if (answeredOnce)
            return
        answeredOnce = true
        answered(accepted)
        close()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 20
    width: parent ? Math.min(parent.width - 48, 460) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.surface; radius: 16; border.color: Theme.border }
    onClosed: finish(false)

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            Layout.fillWidth: true
            text: "Gửi hồ sơ tới nhà cung cấp AI"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
        Text {
            objectName: "analysisConsentNotice"
            Layout.fillWidth: true
            text: consent.notice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "analysisConsentRefuse"
                flat: true
                text: "Hủy"
                onClicked: consent.finish(false)
            }
            Button {
                objectName: "analysisConsentAccept"
                highlighted: true
                text: "Đồng ý và gửi"
                onClicked: consent.finish(true)
            }
        }
    }
}
