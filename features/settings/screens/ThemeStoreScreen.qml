import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Kho giao diện": the catalogue's presets, dark ones first, drawn in the
// current preset's own colours; a tap applies one.
Item {
    id: screen
    objectName: "themeStoreScreen"

    ThemeStoreController {
        id: controller
        objectName: "themeStoreController"
    }
    readonly property var preset: controller.current

    function leave() {
        if (AppRouter.depth > 1)
            AppRouter.pop()
    }

    Rectangle {
        anchors.fill: parent
        color: screen.preset.background
    }

    Rectangle {
        id: bar
        objectName: "themeStoreBar"
        width: parent.width
        height: 56
        color: screen.preset.dark ? screen.preset.background : screen.preset.primary
        readonly property color foreground: screen.preset.dark ? screen.preset.textPrimary : "white"

        ToolButton {
            objectName: "themeStoreBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: bar.foreground }
            onClicked: screen.leave()
        }
        Text {
            objectName: "themeStoreTitle"
            anchors.centerIn: parent
            text: L10n.themeStore
            textFormat: Text.PlainText
            color: bar.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        ToolButton {
            objectName: "themeStoreApply"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            onClicked: {
                controller.applyPreset(screen.preset.id)
                successDialog.open()
            }
            contentItem: RowLayout {
                spacing: 6
                VeskaIcon { Layout.preferredWidth: 18; Layout.preferredHeight: 18; name: "check_circle"; color: bar.foreground }
                Text {
                    objectName: "themeStoreApplyLabel"
                    text: L10n.applyTheme
                    textFormat: Text.PlainText
                    color: bar.foreground
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
            }
        }
    }

    Rectangle {
        id: header
        objectName: "themeStoreHeader"
        anchors.top: bar.bottom
        width: parent.width
        height: 88
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(screen.preset.primary.r, screen.preset.primary.g, screen.preset.primary.b, 0.30)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(screen.preset.secondary.r, screen.preset.secondary.g, screen.preset.secondary.b, 0.15)
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: screen.preset.gradientFrom }
                    GradientStop { position: 1; color: screen.preset.gradientTo }
                }
                Text {
                    anchors.centerIn: parent
                    text: screen.preset.emoji
                    textFormat: Text.PlainText
                    font.pixelSize: 26
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "themeStoreHeadline"
                    text: L10n.chooseYourStyle
                    textFormat: Text.PlainText
                    color: screen.preset.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
                Text {
                    objectName: "themeStoreApplied"
                    Layout.fillWidth: true
                    text: L10n.themeApplied + ": " + screen.preset.nameVi
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: screen.preset.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: sections.implicitHeight + 40
        clip: true

        ColumnLayout {
            id: sections
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 24

            ThemeStoreSection {
                objectName: "darkSection"
                title: "🌙 Giao diện Tối"
                subtitle: "Dịu mắt, dễ nhìn vào ban đêm"
                presets: controller.darkPresets
                currentId: screen.preset.id
                storePreset: screen.preset
                onChose: id => controller.applyPreset(id)
            }
            ThemeStoreSection {
                objectName: "lightSection"
                title: "☀️ Giao diện Sáng"
                subtitle: "Tươi sáng, rõ ràng vào ban ngày"
                presets: controller.lightPresets
                currentId: screen.preset.id
                storePreset: screen.preset
                onChose: id => controller.applyPreset(id)
            }
        }
    }

    Popup {
        id: successDialog
        objectName: "themeAppliedDialog"
        parent: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        anchors.centerIn: parent
        width: Math.min(340, screen.width - 48)
        padding: 24
        background: Rectangle {
            radius: 24
            border.width: 2
            border.color: screen.preset.primary
            gradient: Gradient {
                GradientStop { position: 0; color: screen.preset.surface }
                GradientStop { position: 1; color: screen.preset.background }
            }
        }
        contentItem: ColumnLayout {
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                radius: 40
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: screen.preset.gradientFrom }
                    GradientStop { position: 1; color: screen.preset.gradientTo }
                }
                VeskaIcon { anchors.centerIn: parent; width: 44; height: 44; name: "check"; color: "white" }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: screen.preset.emoji
                textFormat: Text.PlainText
                font.pixelSize: 30
            }
            Text {
                objectName: "themeAppliedLine"
                Layout.alignment: Qt.AlignHCenter
                text: L10n.themeApplied
                textFormat: Text.PlainText
                color: screen.preset.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                objectName: "themeAppliedName"
                Layout.alignment: Qt.AlignHCenter
                text: screen.preset.nameVi
                textFormat: Text.PlainText
                color: screen.preset.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
            }
            Button {
                id: done
                objectName: "themeAppliedDone"
                Layout.fillWidth: true
                Layout.topMargin: 8
                onClicked: {
                    successDialog.close()
                    screen.leave()
                }
                background: Rectangle { radius: 14; color: screen.preset.primary; implicitHeight: 46 }
                contentItem: Text {
                    text: "Hoàn tất"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
            }
        }
    }
}
