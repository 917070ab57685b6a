import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// The alert sound sheet: the built-in presets, then the user's own file.
// It stays open after each choice.
Popup {
    id: sheet
    objectName: "soundPickerSheet"

    required property NotificationSettingsController controller
    readonly property bool hasCustomName: controller.customSoundName.length > 0
    // Where messages go while the sheet is shown: the modal layer covers the page's own.
    readonly property Item messages: messenger

    parent: Overlay.overlay
    modal: true
    width: Math.min(parent ? parent.width : 480, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    Overlay.modal: Rectangle { color: Qt.alpha("black", 0.5) }
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.border
        radius: 24
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 24
            color: Theme.surface
        }
    }

    component ChoiceRow: SettingsRow {
        id: choice
        property string title
        property string subtitle
        property color subtitleColor: Theme.textSecondary
        property bool selected
        property alias badge: badgeLoader.active
        padding: 12
        contentItem: RowLayout {
            spacing: 10
            RadioButton {
                checked: choice.selected
                palette.highlight: Theme.primary
                onClicked: choice.clicked()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 6
                    Text {
                        objectName: choice.objectName + "_title"
                        text: choice.title
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: choice.selected
                        color: choice.selected ? Theme.accentText : Theme.textPrimary
                    }
                    Loader {
                        id: badgeLoader
                        active: false
                        sourceComponent: Rectangle {
                            implicitWidth: badgeText.implicitWidth + 10
                            implicitHeight: badgeText.implicitHeight + 4
                            radius: 6
                            color: Qt.alpha(Theme.success, 0.15)
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: "TỰ CHỌN"
                                font.family: Theme.fontFamily
                                font.pixelSize: 10
                                font.bold: true
                                color: Theme.success
                            }
                        }
                    }
                }
                Text {
                    objectName: choice.objectName + "_subtitle"
                    Layout.fillWidth: true
                    text: choice.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: choice.subtitleColor
                }
            }
        }
    }

    contentItem: SnackBarHost {
        id: messenger
        objectName: "soundPickerMessages"
        implicitWidth: choices.implicitWidth
        implicitHeight: choices.implicitHeight

        ColumnLayout {
            id: choices
            anchors.fill: parent
            spacing: 0
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                implicitWidth: 40
                implicitHeight: 4
                radius: 2
                color: Theme.border
            }
            RowLayout {
                Layout.margins: 16
                spacing: 10
                VeskaIcon { implicitWidth: 26; implicitHeight: 26; name: "music_note"; color: Theme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: "Âm thanh thông báo"
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "Chọn âm thanh phát ra khi có tin nhắn hoặc thông báo mới"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            Repeater {
                model: sheet.controller.presets
                delegate: ChoiceRow {
                    required property var modelData
                    objectName: "soundPreset_" + modelData.id
                    title: modelData.label
                    subtitle: modelData.description
                    selected: sheet.controller.soundPreset === modelData.id
                    onClicked: sheet.controller.choosePreset(modelData.id)
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            ChoiceRow {
                objectName: "soundPreset_custom_file"
                title: "Tệp âm thanh tùy chọn"
                badge: true
                subtitle: sheet.hasCustomName ? "📁 " + sheet.controller.customSoundName
                                              : "Chọn file MP3, WAV, OGG, M4A từ bộ nhớ thiết bị"
                subtitleColor: sheet.hasCustomName ? Theme.success : Theme.textSecondary
                selected: sheet.controller.soundPreset === "custom_file"
                onClicked: sheet.controller.choosePreset("custom_file")
            }
            Button {
                id: browse
                objectName: "soundBrowseButton"
                Layout.fillWidth: true
                Layout.margins: 16
                implicitHeight: 38
                flat: true
                text: sheet.hasCustomName ? "Đổi tệp âm thanh khác..." : "Duyệt tệp âm thanh từ thiết bị..."
                onClicked: sheet.controller.pickCustomSoundFile()
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "folder_open"; color: Theme.primary }
                    Text {
                        text: browse.text
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: Theme.accentText
                    }
                    Item { Layout.fillWidth: true }
                }
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.color: Theme.primary
                }
            }
        }
    }
}
