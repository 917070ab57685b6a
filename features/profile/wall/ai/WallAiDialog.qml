import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The frame of the wall's editor dialogs: a badge, the title, optional
// header buttons and a close button. It takes a token of the controller
// when made, closes when the controller asks for its token and ends itself
// once closed.
Dialog {
    id: dialog

    required property WallAiController controller
    property string titleText
    property string iconName: "auto_awesome"
    property color accent: "#8B5CF6"
    // Items placed before the close button.
    default property alias headerItems: extra.data
    property int token: 0
    readonly property bool busy: controller.busyDialogs.indexOf(token) >= 0

    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 20
    topPadding: 4
    width: parent ? Math.min(parent.width - 32, 520) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 18; border.color: Theme.border }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    Component.onCompleted: token = controller.openDialog()
    onClosed: {
        controller.closeDialog(token)
        destroy()
    }

    Connections {
        target: dialog.controller
        function onCloseRequested(token) {
            if (token === dialog.token)
                dialog.close()
        }
    }

    header: RowLayout {
        spacing: 10
        Item { implicitWidth: 10 }
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.topMargin: 14
            Layout.bottomMargin: 10
            radius: 18
            color: Qt.alpha(dialog.accent, 0.15)
            VeskaIcon {
                anchors.centerIn: parent
                name: dialog.iconName
                color: dialog.accent
                width: 20
                height: 20
            }
        }
        Text {
            Layout.fillWidth: true
            text: dialog.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        RowLayout { id: extra; spacing: 4 }
        ToolButton {
            objectName: "wallAiDialogClose"
            Accessible.name: "Đóng"
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 20; height: 20 }
            onClicked: dialog.close()
        }
        Item { implicitWidth: 4 }
    }
}
