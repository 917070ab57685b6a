import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The frame of the composer's builder dialogs: an icon and a title with a
// close button, the body scrolling within the dialog's largest size, and
// "Hủy" beside the confirm button when one is named. Closing, by any way,
// changes nothing.
Dialog {
    id: frame

    required property var texts
    property string iconName
    property string heading
    // No confirm button when empty.
    property string confirmText
    property real maxWidth: 480
    property real maxHeight: 580
    default property alias body: column.data

    signal confirmRequested()

    // Popups follow the window, not the page: the theme's colours are set here.
    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: parent ? Math.min(parent.width - 32, maxWidth) : 0
    height: parent ? Math.min(parent.height - 32, maxHeight, implicitHeight) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 18 }

    header: RowLayout {
        spacing: 8
        Item { implicitWidth: 8 }
        VeskaIcon {
            name: frame.iconName
            color: Theme.primary
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
        Text {
            objectName: frame.objectName + "Title"
            Layout.fillWidth: true
            topPadding: 16
            bottomPadding: 12
            text: frame.heading
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        ToolButton {
            objectName: frame.objectName + "Close"
            Accessible.name: frame.texts.close
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 20; height: 20 }
            onClicked: frame.close()
        }
    }

    contentItem: Flickable {
        id: scroller
        objectName: frame.objectName + "Body"
        implicitHeight: column.implicitHeight + 8
        contentHeight: column.implicitHeight + 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: column
            x: 20
            width: scroller.width - 40
            spacing: 12
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: frame.objectName + "Cancel"
            visible: frame.confirmText !== ""
            flat: true
            palette.buttonText: Theme.accentText
            text: frame.texts.cancel
            onClicked: frame.close()
        }
        Button {
            objectName: frame.objectName + "Confirm"
            visible: frame.confirmText !== ""
            text: frame.confirmText
            highlighted: true
            onClicked: frame.confirmRequested()
        }
        Item { implicitWidth: 12; implicitHeight: 56 }
    }
}
