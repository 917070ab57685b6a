import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The software update card of the about page, drawn from the update state.
Rectangle {
    id: card

    required property var controller

    Layout.fillWidth: true
    implicitHeight: body.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.width: controller.newerRelease ? 1.3 : 1
    border.color: controller.newerRelease ? Theme.primary : Theme.border

    ColumnLayout {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            VeskaIcon {
                name: card.controller.newerRelease ? "system_update" : "verified_user"
                color: card.controller.newerRelease ? Theme.primary : "#10B981"
                implicitWidth: 28
                implicitHeight: 28
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "aboutUpdateTitle"
                    Layout.fillWidth: true
                    text: card.controller.updateTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    objectName: "aboutUpdateSubtitle"
                    Layout.fillWidth: true
                    text: card.controller.updateSubtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            Button {
                objectName: "aboutCheckButton"
                visible: !card.controller.newerRelease
                enabled: !card.controller.checking
                flat: true
                padding: 8
                onClicked: card.controller.checkForUpdate()
                background: Rectangle {
                    radius: 10
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.primary
                    opacity: parent.enabled ? 1 : 0.5
                }
                contentItem: RowLayout {
                    spacing: 6
                    BusyIndicator {
                        visible: card.controller.checking
                        running: visible
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                    }
                    VeskaIcon {
                        visible: !card.controller.checking
                        name: "refresh"
                        color: Theme.primary
                        implicitWidth: 18
                        implicitHeight: 18
                    }
                    Text {
                        text: "Kiểm tra"
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Rectangle {
            objectName: "aboutReleaseNotes"
            visible: card.controller.newerRelease && card.controller.releaseNotes.length > 0
            Layout.fillWidth: true
            implicitHeight: notes.implicitHeight + 24
            radius: 10
            color: Qt.alpha(Theme.primary, 0.06)
            ColumnLayout {
                id: notes
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 4
                Text {
                    objectName: "aboutReleaseNotesTitle"
                    text: "Có gì mới:"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
                Text {
                    objectName: "aboutReleaseNotesText"
                    Layout.fillWidth: true
                    text: card.controller.releaseNotes
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }

        RowLayout {
            visible: card.controller.newerRelease
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextLinkButton {
                objectName: "aboutCheckAgain"
                enabled: !card.controller.checking
                text: "Kiểm tra lại"
                onClicked: card.controller.checkForUpdate()
            }
            Button {
                objectName: "aboutDownloadButton"
                enabled: !card.controller.applying
                padding: 10
                onClicked: card.controller.applyUpdate()
                background: Rectangle { radius: 10; color: Theme.primary; opacity: parent.enabled ? 1 : 0.7 }
                contentItem: RowLayout {
                    spacing: 6
                    BusyIndicator {
                        visible: card.controller.applying
                        running: visible
                        palette.dark: "white"
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                    }
                    VeskaIcon {
                        visible: !card.controller.applying
                        name: "download"
                        color: "white"
                        implicitWidth: 18
                        implicitHeight: 18
                    }
                    Text {
                        text: card.controller.applying ? "Đang xử lý..." : "Tải bản cài đặt Windows"
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Text {
            objectName: "aboutUpdateError"
            visible: card.controller.errorMessage.length > 0
            Layout.fillWidth: true
            text: card.controller.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
