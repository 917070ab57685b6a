import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's post target sheet: the own wall, then the pages and group
// walls on which the user may post, read when it opens. A row hands its
// room id and name to chosen (both empty for the own wall) and closes;
// dismissing keeps the composer's target.
Popup {
    id: sheet
    objectName: "postTargetPicker"

    readonly property var texts: labels.texts

    signal chosen(string roomId, string name)

    function openFor(currentRoomId) {
        controller.load(currentRoomId ?? "")
        open()
    }
    function choose(roomId, name) {
        sheet.chosen(roomId, name)
        sheet.close()
    }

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
    width: parent ? Math.min(parent.width, 640) : 0
    height: parent ? Math.min(parent.height - 24, 520) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    PostTargetPickerController {
        id: controller
        objectName: "postTargetController"
        languageCode: L10n.languageCode
    }

    component Heading: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.topMargin: 8
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }

    contentItem: ColumnLayout {
        spacing: 4
        Rectangle {
            objectName: "targetHandle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
            // Dragged down far enough, the sheet goes as a tap outside does.
            DragHandler {
                target: null
                xAxis.enabled: false
                onActiveChanged: if (!active && translation.y > 60) sheet.close()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            spacing: 8
            VeskaIcon { name: "flag"; color: Theme.primary; Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
            Text {
                objectName: "targetTitle"
                Layout.fillWidth: true
                text: sheet.texts.targetTitle
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
            ToolButton {
                objectName: "targetClose"
                Accessible.name: sheet.texts.close
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 20; height: 20 }
                onClicked: sheet.close()
            }
        }
        PostTargetRow {
            objectName: "ownWallRow"
            Layout.fillWidth: true
            iconName: "history"
            name: sheet.texts.ownWallTitle
            subtitle: sheet.texts.ownWallSubtitle
            selected: controller.ownWallSelected
            onClicked: sheet.choose("", "")
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        Text {
            objectName: "targetEmpty"
            visible: controller.pages.length === 0 && controller.groups.length === 0
            Layout.fillWidth: true
            Layout.margins: 24
            text: sheet.texts.targetEmpty
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Flickable {
            id: lists
            visible: !(controller.pages.length === 0 && controller.groups.length === 0)
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: column
                width: lists.width
                spacing: 0
                Heading {
                    objectName: "targetPagesHeading"
                    visible: controller.pages.length > 0
                    text: controller.pagesHeading
                }
                Repeater {
                    model: controller.pages
                    PostTargetRow {
                        required property var modelData
                        required property int index
                        objectName: "targetPage" + index
                        Layout.fillWidth: true
                        name: modelData.name
                        subtitle: modelData.subtitle
                        avatarUrl: modelData.avatarUrl
                        selected: modelData.selected
                        onClicked: sheet.choose(modelData.roomId, modelData.name)
                    }
                }
                Heading {
                    objectName: "targetGroupsHeading"
                    visible: controller.groups.length > 0
                    text: controller.groupsHeading
                }
                Repeater {
                    model: controller.groups
                    PostTargetRow {
                        required property var modelData
                        required property int index
                        objectName: "targetGroup" + index
                        Layout.fillWidth: true
                        name: modelData.name
                        subtitle: modelData.subtitle
                        avatarUrl: modelData.avatarUrl
                        selected: modelData.selected
                        onClicked: sheet.choose(modelData.roomId, modelData.name)
                    }
                }
            }
        }
        Item { Layout.fillHeight: !lists.visible; implicitHeight: 8 }
    }
}
