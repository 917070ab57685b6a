import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A dialog of the session screen: a title, its content, "Hủy" and one
// confirming button (red for a sign-out). Closing it any other way cancels.
Dialog {
    id: dialog

    property string confirmLabel
    property bool destructive: false
    default property alias content: column.data
    signal answered(bool confirmed)

    property bool answeredOnce: false
    function answer(confirmed) {
        if (answeredOnce)
            return
        answeredOnce = true
        answered(confirmed)
        close()
    }
    onAboutToShow: answeredOnce = false
    onClosed: answer(false)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 440)
    modal: true
    padding: 20
    topPadding: 8
    font.family: Theme.fontFamily

    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.color: Theme.border
    }
    header: Text {
        objectName: dialog.objectName + "Title"
        padding: 20
        bottomPadding: 4
        wrapMode: Text.Wrap
        text: dialog.title
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    contentItem: ColumnLayout {
        id: column
        spacing: 12
    }

    footer: DialogButtonBox {
        padding: 12
        background: Item {}
        Button {
            objectName: dialog.objectName + "Cancel"
            text: "Hủy"
            flat: true
            onClicked: dialog.answer(false)
            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        Button {
            objectName: dialog.objectName + "Confirm"
            text: dialog.confirmLabel
            onClicked: dialog.answer(true)
            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                color: dialog.destructive ? "white" : Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: dialog.destructive ? Theme.error : "transparent"
            }
        }
    }
}
