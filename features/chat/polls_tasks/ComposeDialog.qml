import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The frame the poll and task dialogs share: the title with its icon, the
// dialog's own fields in a scrolling column, Cancel and the submit button
// with its spinner, the date and time picker, and a snack bar host for what
// goes wrong. What differs is given: the title, the icon, the submit text and
// whether a tap outside or Cancel during the send closes it.
Popup {
    id: dialog

    // The fields between the title and the buttons.
    default property alias fields: fieldColumn.data
    property string title
    property string icon
    // The icon on a tinted disc, or bare.
    property bool iconOnDisc: false
    // A spinner beside the title while the dialog works on its own (the AI filling a task in).
    property bool busy: false
    property string submitText
    property bool submitting: false
    property bool cancelWhileSubmitting: true
    property bool closesOnOutsideTap: false
    readonly property Item messenger: messengerHost

    signal submitRequested()
    // The date and time picker's answer.
    signal datePicked(int year, int month, int day, int hour, int minute)

    // The date and time picker within the bounds (initialDay, firstDay, lastDay, hour, minute).
    function pickDate(bounds) {
        picker.pick(bounds.initialDay, bounds.firstDay, bounds.lastDay, bounds.hour, bounds.minute)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    modal: true
    focus: true
    padding: 20
    closePolicy: closesOnOutsideTap ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle { radius: 16; color: Theme.surface }

    contentItem: SnackBarHost {
        id: messengerHost
        implicitWidth: 480
        implicitHeight: body.implicitHeight
        clip: true

        Flickable {
            anchors.fill: parent
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: parent.width
                spacing: 8

                RowLayout {
                    spacing: 8
                    Rectangle {
                        implicitWidth: 32
                        implicitHeight: 32
                        radius: 16
                        color: dialog.iconOnDisc ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                                                 : "transparent"
                        VeskaIcon {
                            anchors.centerIn: parent
                            name: dialog.icon
                            width: dialog.iconOnDisc ? 18 : 24
                            height: width
                            color: Theme.primary
                        }
                    }
                    Text {
                        objectName: "composeTitle"
                        Layout.fillWidth: true
                        text: dialog.title
                        textFormat: Text.PlainText
                        font: Theme.titleMedium
                        color: Theme.textPrimary
                    }
                    BusyIndicator { visible: dialog.busy; running: visible; implicitWidth: 20; implicitHeight: 20 }
                }
                ColumnLayout {
                    id: fieldColumn
                    Layout.fillWidth: true
                    spacing: 8
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    MessageDialogButton {
                        objectName: "composeCancel"
                        text: "Hủy"
                        flat: true
                        enabled: dialog.cancelWhileSubmitting || !dialog.submitting
                        onClicked: dialog.close()
                    }
                    MessageDialogButton {
                        objectName: "composeSubmit"
                        highlighted: true
                        enabled: !dialog.submitting
                        text: dialog.submitText
                        rightPadding: 30
                        BusyIndicator {
                            objectName: "composeSubmitSpinner"
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            visible: dialog.submitting
                            running: visible
                        }
                        onClicked: dialog.submitRequested()
                    }
                }
            }
        }
    }

    ChatDateTimePicker {
        id: picker
        onPicked: (year, month, day, hour, minute) => dialog.datePicked(year, month, day, hour, minute)
    }
}
