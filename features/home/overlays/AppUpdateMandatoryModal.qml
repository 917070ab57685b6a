import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The blocking prompt of a mandatory update: a scrim that takes every
// pointer event, with the update card in its centre.
Rectangle {
    id: modal

    required property AppUpdatePromptController controller

    color: Qt.rgba(0, 0, 0, 0.65)

    MouseArea {
        objectName: "appUpdateModalScrim"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        objectName: "appUpdateModalCard"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 32)
        height: Math.min(column.implicitHeight + 48, parent.height - 32)
        radius: 16
        color: Theme.surface

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12

            VeskaIcon {
                name: "rocket"
                color: Theme.primary
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "appUpdateModalTitle"
                text: "Cập nhật phiên bản bắt buộc"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Text {
                objectName: "appUpdateModalMessage"
                text: modal.controller.modalMessage
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "appUpdateModalNotes"
                visible: modal.controller.notes.length > 0
                Layout.fillWidth: true
                implicitHeight: notesColumn.implicitHeight + 20
                radius: 8
                color: Theme.accentSurface
                ColumnLayout {
                    id: notesColumn
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 4
                    Text {
                        objectName: "appUpdateModalNotesTitle"
                        text: modal.controller.modalNotesTitle
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                    Flickable {
                        id: notesScroll
                        objectName: "appUpdateModalNotesScroll"
                        clip: true
                        contentHeight: notesText.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(180, notesText.implicitHeight)
                        ScrollBar.vertical: ScrollBar {}
                        Text {
                            id: notesText
                            objectName: "appUpdateModalNotesText"
                            width: notesScroll.width
                            text: modal.controller.notes
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
            Text {
                objectName: "appUpdateModalError"
                visible: modal.controller.errorMessage.length > 0
                text: modal.controller.errorMessage
                textFormat: Text.PlainText
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            AppUpdateActionButton {
                objectName: "appUpdateModalDownload"
                busy: modal.controller.applying
                label: modal.controller.downloadLabel
                busyLabel: "Đang cập nhật..."
                Layout.fillWidth: true
                onClicked: modal.controller.applyUpdate()
            }
        }
    }
}
