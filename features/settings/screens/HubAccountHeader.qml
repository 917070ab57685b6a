import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The signed-in account at the top of the hub; the whole card opens the own profile.
ItemDelegate {
    id: header
    objectName: "hubAccountHeader"

    required property var controller

    Layout.fillWidth: true
    padding: 16
    background: Rectangle {
        radius: 18
        color: Theme.surface
        border.color: Theme.border
    }
    onClicked: AppRouter.push("/settings/profile")

    contentItem: RowLayout {
        spacing: 14
        VeskaAvatar {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            size: 56
            avatarUrl: header.controller.avatarUrl
            name: header.controller.displayName
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "hubAccountName"
                Layout.fillWidth: true
                text: header.controller.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
            Text {
                objectName: "hubAccountMatrixId"
                Layout.fillWidth: true
                text: header.controller.matrixIdLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
            RowLayout {
                spacing: 6
                Rectangle {
                    objectName: "hubConnectionDot"
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    radius: 4
                    // The bright status colours need darkening to read on a light surface.
                    color: Theme.isDark ? header.controller.connectionColor : Qt.darker(header.controller.connectionColor, 1.5)
                }
                Text {
                    objectName: "hubConnectionText"
                    Layout.fillWidth: true
                    text: header.controller.connectionText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    // The bright status colours need darkening to read on a light surface.
                    color: Theme.isDark ? header.controller.connectionColor : Qt.darker(header.controller.connectionColor, 1.5)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        Rectangle {
            Layout.preferredHeight: 28
            Layout.preferredWidth: chip.implicitWidth + 20
            radius: 14
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
            RowLayout {
                id: chip
                anchors.centerIn: parent
                spacing: 4
                Text {
                    objectName: "hubProfileChip"
                    text: "Hồ sơ"
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
                VeskaIcon {
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    name: "arrow_forward"
                    color: Theme.primary
                }
            }
        }
    }
}
