import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App

// Asks before decrypted content leaves the device; only its buttons close it.
Dialog {
    id: dialog
    objectName: "mediaAiConsentModal"

    property string message: ""
    // -1 until a button is pressed: closing otherwise answers nothing.
    property int choice: -1
    signal answered(int choice)

    function ask(text) {
        message = text
        choice = -1
        open()
    }
    function choose(value) {
        choice = value
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 420) : 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: answered(choice)

    header: RowLayout {
        spacing: 8
        VeskaIcon {
            Layout.leftMargin: 20
            Layout.topMargin: 20
            implicitWidth: 22
            implicitHeight: 22
            name: "shield"
            color: Theme.primary
        }
        Text {
            objectName: "mediaAiConsentTitle"
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: "Xác nhận phân tích AI"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            color: Theme.textPrimary
        }
    }

    contentItem: Text {
        objectName: "mediaAiConsentMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: Theme.textSecondary
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "media_ai_consent_cancel_button"
            Layout.bottomMargin: 12
            text: "Huỷ"
            flat: true
            onClicked: dialog.choose(2)
        }
        Button {
            objectName: "media_ai_consent_one_time_button"
            Layout.bottomMargin: 12
            text: "Chỉ lần này"
            flat: true
            onClicked: dialog.choose(0)
        }
        Button {
            objectName: "media_ai_consent_always_button"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            text: "Luôn cho phép trong phòng này"
            highlighted: true
            onClicked: dialog.choose(1)
        }
    }
}
