import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's AI writer: a template row fills the post at once; the
// topic (emptied at each opening) feeds the AI text, the illustration and
// the poster. The writer belongs to the composer, so an action started here
// still reaches it after this dialog has closed.
Dialog {
    id: dialog
    objectName: "aiPostWriter"

    required property AiPostWriterController writer
    readonly property var texts: labels.texts
    readonly property color accent: "#7C3AED"
    // The accent for texts on the dialog's own surface, lighter on a dark one.
    readonly property color accentText: Theme.isDark ? "#A78BFA" : accent

    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: parent ? Math.min(parent.width - 32, 540) : 0
    height: parent ? Math.min(parent.height - 48, 580) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 18; border.color: Theme.border }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    onAboutToShow: {
        topic.clear()
        writer.dialogOpened(messages)
    }
    onClosed: writer.dialogClosed()

    AiPostWriterLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    Connections {
        target: dialog.writer
        function onCloseRequested() { dialog.close() }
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
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: dialog.accent }
                GradientStop { position: 1; color: "#DB2777" }
            }
            VeskaIcon {
                anchors.centerIn: parent
                name: "auto_awesome"
                color: "white"
                width: 20
                height: 20
            }
        }
        Text {
            objectName: "aiPostWriterTitle"
            Layout.fillWidth: true
            text: dialog.texts.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        ToolButton {
            objectName: "aiPostWriterClose"
            Accessible.name: dialog.texts.close
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 20; height: 20 }
            onClicked: dialog.close()
        }
        Item { implicitWidth: 4 }
    }

    // The dialog's own messages (a failure leaves it open), over its content.
    contentItem: SnackBarHost {
        id: messages
        objectName: "aiPostWriterMessages"

        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                text: dialog.texts.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            ListView {
                id: templates
                objectName: "aiPostWriterTemplates"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: dialog.writer.templates
                delegate: ColumnLayout {
                    id: row
                    required property var modelData
                    required property int index
                    width: templates.width
                    spacing: 0
                    ItemDelegate {
                        id: templateRow
                        objectName: "aiPostWriterTemplate" + row.index
                        Layout.fillWidth: true
                        onClicked: dialog.writer.applyTemplate(row.index)
                        background: Rectangle {
                            radius: 10
                            color: templateRow.down || templateRow.hovered ? Qt.alpha(dialog.accent, 0.1) : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: Theme.textPrimary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.bold: true
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.content
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                            VeskaIcon {
                                name: "arrow_forward"
                                color: Theme.textTertiary
                                Layout.preferredWidth: 18
                                Layout.preferredHeight: 18
                            }
                        }
                    }
                    Rectangle {
                        visible: row.index < templates.count - 1
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.alpha(Theme.border, 0.6)
                    }
                }
            }
            TextField {
                id: topic
                objectName: "aiPostWriterTopic"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                placeholderText: dialog.texts.topicHint
                font.family: Theme.fontFamily
                PlainPlaceholder { field: topic }
            }
            Button {
                objectName: "aiPostWriterWrite"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                enabled: !dialog.writer.busy
                text: dialog.writer.busy ? dialog.texts.writing : dialog.texts.write
                onClicked: dialog.writer.writeWithAi(topic.text)
                background: Rectangle {
                    implicitHeight: 44
                    radius: 12
                    color: dialog.accent
                    opacity: parent.enabled ? 1 : 0.6
                }
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    BusyIndicator {
                        objectName: "aiPostWriterSpinner"
                        visible: dialog.writer.busy
                        running: visible
                        palette.dark: "white"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    VeskaIcon {
                        visible: !dialog.writer.busy
                        name: "auto_awesome"
                        color: "white"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    Text {
                        objectName: "aiPostWriterWriteLabel"
                        text: dialog.writer.busy ? dialog.texts.writing : dialog.texts.write
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    Item { Layout.fillWidth: true }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 18
                spacing: 10
                AiPostWriterImageButton {
                    objectName: "aiPostWriterIllustrate"
                    Layout.fillWidth: true
                    enabled: !dialog.writer.busy
                    iconName: "palette"
                    accent: dialog.accentText
                    text: dialog.texts.illustrate
                    onClicked: dialog.writer.illustrate(topic.text, dialog.contentItem)
                }
                AiPostWriterImageButton {
                    objectName: "aiPostWriterPoster"
                    Layout.fillWidth: true
                    enabled: !dialog.writer.busy
                    iconName: "magic_wand"
                    accent: dialog.accentText
                    text: dialog.texts.poster
                    onClicked: dialog.writer.drawPoster(topic.text)
                }
            }
        }
    }
}
