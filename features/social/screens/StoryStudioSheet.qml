import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The story studio over the feed screen: a photo, a video, an AI picture or
// a coloured-text story with its caption. Made with the feed screen as its
// parent, it opens itself; its messages show in the feed screen's snack bars.
FeedSheetFrame {
    id: sheet
    objectName: "storyStudioSheet"

    readonly property var texts: labels.texts

    share: Math.min(0.94, (content.implicitHeight + 24) / Math.max(1, parent ? parent.height : 1))
    minShare: 0.3
    maxShare: 0.94
    maxWidth: 560
    busy: controller.busy
    onClosed: controller.sheetClosed()

    FeedSheetLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    StoryStudioController {
        id: controller
        objectName: "storyStudioController"
        languageCode: L10n.languageCode
        context: sheet.parent
        successColor: Theme.primary
        onCloseRequested: sheet.close()
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: content
            width: scroller.availableWidth
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 8
                spacing: 12
                StoryGradientFill {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 12
                    preset: 3
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: "auto_awesome"
                        color: "white"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "studioTitle"
                        Layout.fillWidth: true
                        text: sheet.texts.studioTitle
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: sheet.texts.studioSubtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
                ToolButton {
                    objectName: "studioClose"
                    onClicked: sheet.close()
                    contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 0
                Repeater {
                    model: [{text: false, key: "studioMediaMode"}, {text: true, key: "studioTextMode"}]
                    AppButton {
                        required property var modelData
                        objectName: modelData.text ? "studioTextMode" : "studioMediaMode"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        highlighted: controller.textStory === modelData.text
                        text: sheet.texts[modelData.key]
                        onClicked: controller.textStory = modelData.text
                    }
                }
            }

            StoryStudioPreview {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                controller: controller
                texts: sheet.texts
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                AppButton {
                    objectName: "studioAiCaption"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    enabled: !controller.aiBusy
                    text: sheet.texts.studioAiCaption
                    icon.source: controller.aiBusy ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/auto_awesome.svg"
                    onClicked: controller.suggestCaption()
                    BusyIndicator {
                        objectName: "studioAiProgress"
                        visible: controller.aiBusy
                        running: visible
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                    }
                }
                AppButton {
                    objectName: "studioAiImage"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    enabled: !controller.aiBusy
                    text: sheet.texts.studioAiImage
                    icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/magic_wand.svg"
                    onClicked: controller.generateImage()
                }
            }

            TextArea {
                id: caption
                objectName: "studioCaption"
                PlainPlaceholder { field: caption }
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                readonly property int maxLines: controller.textStory ? 3 : 2
                Layout.maximumHeight: font.pixelSize * 1.5 * maxLines + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: controller.textStory ? sheet.texts.studioTextHint : sheet.texts.studioCaptionHint
                color: Theme.textPrimary
                text: controller.caption
                onTextChanged: if (text !== controller.caption) controller.caption = text
            }

            AppButton {
                objectName: "studioPublish"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 12
                highlighted: true
                enabled: !controller.publishing
                text: controller.publishing ? sheet.texts.studioPublishing : sheet.texts.studioPublish
                icon.source: controller.publishing ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/send.svg"
                onClicked: controller.publish()
                BusyIndicator {
                    visible: controller.publishing
                    running: visible
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                }
            }
        }
    }
}
