import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// "Thêm vị trí / Check-in": one field starting from the post's location;
// "Xong" hands its text to done, "Hủy" or a tap outside changes nothing.
Dialog {
    id: dialog
    objectName: "postLocationDialog"

    required property var texts

    signal done(string location)

    function openFor(location) {
        place.text = location
        open()
        place.forceActiveFocus()
    }

    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width - 32, 420) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 18 }

    header: Text {
        objectName: "postLocationTitle"
        padding: 20
        bottomPadding: 8
        text: dialog.texts.locationTitle
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    contentItem: TextField {
        id: place
        objectName: "postLocationField"
        placeholderText: dialog.texts.locationHint
        font.family: Theme.fontFamily
        PlainPlaceholder { field: place }
        onAccepted: doneButton.clicked()
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "postLocationCancel"
            flat: true
            text: dialog.texts.cancel
            onClicked: dialog.close()
        }
        FilledButton {
            id: doneButton
            objectName: "postLocationDone"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            text: dialog.texts.done
            fill: Theme.primary
            onClicked: {
                dialog.done(place.text)
                dialog.close()
            }
        }
    }
}
