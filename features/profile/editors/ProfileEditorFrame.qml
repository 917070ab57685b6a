import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The frame both profile editors share: the title row, the content made
// anew at every opening (its `form` is the editor's form), "Hủy" and the
// save button, both disabled while a save runs.
Dialog {
    id: frame

    property string titleText
    property string titleIcon
    // A small progress indicator after the title.
    property bool titleBusy: false
    // The start of the buttons' object names: <prefix>Cancel, <prefix>Save.
    property string buttonPrefix
    property alias content: loader.sourceComponent
    readonly property var form: loader.item ? loader.item.form : null
    readonly property bool saving: form ? form.saving : false
    readonly property bool wide: parent ? parent.width >= 640 : false
    // Content height at most 76 % of the window's.
    readonly property real maximumContentHeight: parent ? parent.height * 0.76 : 600

    parent: Overlay.overlay
    modal: true
    padding: 16
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(parent ? parent.width - 16 : 440, (wide ? 640 : 440) + leftPadding + rightPadding)
    closePolicy: saving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 20; color: Theme.surface }

    header: RowLayout {
        spacing: 8
        Item { implicitWidth: 8 }
        VeskaIcon { width: 22; height: 22; name: frame.titleIcon; color: Theme.primary }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: frame.titleText
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
        }
        BusyIndicator {
            objectName: "editorTitleBusy"
            visible: frame.titleBusy
            implicitWidth: 20
            implicitHeight: 20
        }
        Item { implicitWidth: 8 }
    }

    contentItem: Loader {
        id: loader
        active: frame.visible
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 24
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VeskaButton {
                objectName: frame.buttonPrefix + "Cancel"
                implicitHeight: 44
                variant: VeskaButton.Text
                text: "Hủy"
                enabled: !frame.saving
                pressedAction: () => frame.close()
            }
            BusyIndicator {
                objectName: "editorSaving"
                visible: frame.saving
                implicitWidth: 20
                implicitHeight: 20
            }
            VeskaButton {
                objectName: frame.buttonPrefix + "Save"
                implicitHeight: 44
                iconName: frame.saving ? "" : "check"
                text: frame.saving ? "Đang lưu..." : "Lưu thông tin"
                enabled: frame.form !== null && !frame.saving
                pressedAction: () => frame.form.submit()
            }
        }
    }
}
