import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The dismissible card of an optional update.
Rectangle {
    id: card

    required property AppUpdatePromptController controller
    property bool compact: false

    height: column.implicitHeight + 32
    radius: 12
    color: Theme.surface
    border.color: Theme.border
    border.width: 1

    // The card takes its own clicks; the app beneath it stays usable around it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VeskaIcon {
                name: "system_update"
                color: Theme.primary
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "appUpdateCardTitle"
                        text: card.controller.cardTitle
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Rectangle {
                        radius: height / 2
                        color: "#DCFCE7"
                        implicitWidth: buildText.implicitWidth + 12
                        implicitHeight: buildText.implicitHeight + 4
                        Text {
                            id: buildText
                            objectName: "appUpdateCardBuild"
                            anchors.centerIn: parent
                            text: card.controller.buildLabel
                            textFormat: Text.PlainText
                            color: "#166534"
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                }
                Text {
                    objectName: "appUpdateCardSubtitle"
                    text: card.controller.cardSubtitle
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
            ToolButton {
                id: closeButton
                objectName: "appUpdateCardClose"
                enabled: !card.controller.applying
                implicitWidth: 32
                implicitHeight: 32
                PlainToolTip {
                    visible: closeButton.hovered
                    text: card.controller.laterLabel
                }
                Layout.alignment: Qt.AlignTop
                onClicked: card.controller.snooze()
                contentItem: VeskaIcon {
                    name: "close"
                    color: Theme.textSecondary
                }
            }
        }

        Rectangle {
            objectName: "appUpdateCardNotes"
            visible: card.controller.notes.length > 0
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
                    text: "Có gì mới:"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "appUpdateCardNotesText"
                    text: card.controller.notes
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                    maximumLineCount: card.controller.notesExpanded ? 12 : 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "appUpdateCardNotesToggle"
                    visible: card.controller.notesToggleShown
                    text: card.controller.notesExpanded ? "Thu gọn" : "Xem chi tiết"
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.controller.toggleNotes()
                    }
                }
            }
        }

        Text {
            objectName: "appUpdateCardError"
            visible: card.controller.errorMessage.length > 0
            text: card.controller.errorMessage
            textFormat: Text.PlainText
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "appUpdateCardLater"
                flat: true
                enabled: !card.controller.applying
                text: card.controller.laterLabel
                font.family: Theme.fontFamily
                onClicked: card.controller.snooze()
            }
            AppUpdateActionButton {
                objectName: "appUpdateCardDownload"
                busy: card.controller.applying
                label: card.controller.downloadLabel
                busyLabel: "Đang xử lý..."
                onClicked: card.controller.applyUpdate()
            }
        }
    }
}
