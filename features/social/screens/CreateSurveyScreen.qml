import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The page that publishes an opinion survey as a post of its own: the
// question, two to eight options and the vote's duration.
Rectangle {
    id: screen
    objectName: "createSurveyScreen"
    color: Theme.background

    readonly property SurveyComposerController controller: composer
    readonly property var texts: labels.texts

    PostComposerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    SurveyComposerController {
        id: composer
        languageCode: L10n.languageCode
        context: screen
        question: questionField.text
        onCloseRequested: AppRouter.pop()
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.texts.surveyPageTitle
        ComposerPublishButton {
            objectName: "surveyPublish"
            text: screen.texts.publish
            busy: composer.submitting
            onClicked: composer.publish()
        }
    }

    Flickable {
        id: scroller
        objectName: "surveyScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: Math.max(16, (scroller.width - width) / 2)
            y: 16
            width: Math.min(680, scroller.width - 32)
            spacing: 12

            ComposerSectionTitle { text: screen.texts.surveyQuestion }
            FeedSheetTextArea {
                id: questionField
                objectName: "surveyQuestionField"
                Layout.fillWidth: true
                padding: 10
                // Up to three lines.
                Layout.maximumHeight: 3 * font.pixelSize * 1.4 + topPadding + bottomPadding
                placeholderText: screen.texts.surveyQuestionHint
            }

            ComposerSectionTitle { text: screen.texts.surveyOptions }
            Repeater {
                objectName: "surveyOptionRows"
                model: composer.options
                RowLayout {
                    id: row
                    required property int index
                    required property string modelData
                    objectName: "surveyOption_" + index
                    Layout.fillWidth: true
                    spacing: 8
                    VeskaIcon {
                        width: 20
                        height: 20
                        name: "radio_unchecked"
                        color: Theme.textSecondary
                    }
                    FeedSheetTextField {
                        objectName: "surveyOptionField_" + row.index
                        Layout.fillWidth: true
                        padding: 10
                        text: row.modelData
                        placeholderText: screen.texts.surveyOptionHint + (row.index + 1)
                        onTextChanged: composer.setOption(row.index, text)
                    }
                    ToolButton {
                        objectName: "surveyOptionRemove_" + row.index
                        visible: composer.canRemoveOption
                        contentItem: VeskaIcon { name: "remove_circle_outline"; color: "#EF4444" }
                        onClicked: composer.removeOption(row.index)
                    }
                }
            }
            AppButton {
                objectName: "surveyAddOption"
                visible: composer.canAddOption
                flat: true
                palette.buttonText: Theme.accentText
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/add.svg"
                icon.color: Theme.primary
                text: composer.addOptionText
                onClicked: composer.addOption()
            }

            ComposerSectionTitle { text: screen.texts.surveyDuration }
            ComboBox {
                id: duration
                objectName: "surveyDuration"
                Layout.fillWidth: true
                model: composer.durations
                currentIndex: composer.durations.indexOf(composer.durationDays)
                displayText: composer.durationDays + screen.texts.surveyDaysSuffix
                delegate: ItemDelegate {
                    required property int modelData
                    width: duration.width
                    text: modelData + screen.texts.surveyDaysSuffix
                }
                onActivated: index => composer.durationDays = composer.durations[index]
            }
        }
    }
}
