import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The report of a post to the moderators: one of the fixed reasons, then
// "Gửi báo cáo". A filed report is confirmed and the page closes.
Rectangle {
    id: screen
    objectName: "reportPostScreen"

    required property string postId
    readonly property ReportPostController controller: controller
    readonly property var texts: labels.texts

    color: Theme.background

    PostPagesLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    ReportPostController {
        id: controller
        view: screen
        postId: screen.postId
        languageCode: L10n.languageCode
        onFiled: {
            if (AppRouter.canPop())
                AppRouter.pop()
        }
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        width: parent.width
        title: screen.texts.reportTitle
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        spacing: 8

        Text {
            objectName: "reportQuestion"
            Layout.fillWidth: true
            Layout.margins: 16
            wrapMode: Text.Wrap
            text: screen.texts.reportQuestion
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        ListView {
            id: reasons
            objectName: "reportReasons"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: controller.reasons
            delegate: RadioButton {
                id: choice
                required property string modelData
                required property int index
                objectName: "reportReason_" + index
                width: reasons.width
                leftPadding: 16
                text: modelData
                checked: controller.selectedReason === modelData
                palette.highlight: Theme.primary
                palette.text: Theme.accentText
                contentItem: Text {
                    leftPadding: choice.indicator.width + 12
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: choice.text
                    textFormat: Text.PlainText
                    color: choice.checked ? Theme.accentText : Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
                onClicked: controller.selectedReason = modelData
            }
        }
        Button {
            id: send
            objectName: "reportSend"
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.preferredHeight: 48
            enabled: controller.canSubmit
            contentItem: Item {
                BusyIndicator {
                    objectName: "reportSending"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: controller.submitting
                    running: visible
                    palette.dark: "white"
                }
                Text {
                    anchors.centerIn: parent
                    visible: !controller.submitting
                    text: screen.texts.reportSend
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
            }
            background: Rectangle {
                radius: 12
                color: Theme.primary
                opacity: send.enabled || controller.submitting ? 1 : 0.45
            }
            onClicked: controller.submit()
        }
    }
}
