import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Asks before signing out; only the red button answers yes, and dismissing counts as no.
Dialog {
    id: dialog
    objectName: "profileLogoutDialog"

    required property var texts
    property string question

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 440) : 0
    modal: true
    focus: true

    header: RowLayout {
        spacing: 8
        VeskaIcon {
            Layout.leftMargin: 20
            Layout.topMargin: 20
            width: 22
            height: 22
            name: "logout"
            color: "#EF4444"
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.rightMargin: 20
            text: dialog.texts.dialogTitle
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
    }

    contentItem: Text {
        objectName: "profileLogoutQuestion"
        text: dialog.question
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        VeskaButton {
            objectName: "profileLogoutCancel"
            Layout.bottomMargin: 16
            variant: VeskaButton.Text
            implicitHeight: 44
            text: dialog.texts.dialogCancel
            pressedAction: () => dialog.reject()
        }
        Button {
            id: confirm
            objectName: "profileLogoutConfirm"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: dialog.texts.dialogConfirm
            onClicked: dialog.accept()
            contentItem: Text {
                text: confirm.text
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle { radius: 20; color: "#EF4444"; implicitHeight: 40; implicitWidth: 110 }
        }
    }
}
