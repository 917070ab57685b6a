import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Settings

// The four introduction slides shown before the first sign-in; always dark,
// whatever the app's theme.
Rectangle {
    id: root
    objectName: "onboardingScreen"
    color: "#0B1730"
    clip: true

    readonly property bool lastSlide: slides.currentIndex + 1 === slides.count

    OnboardingController {
        id: controller
        objectName: "onboardingController"
        view: root
        languageCode: L10n.languageCode
        onFinished: AppRouter.go("/login")
    }

    // The two faint decorative circles.
    Rectangle {
        x: -width / 3
        y: -height / 3
        width: 320
        height: width
        radius: width / 2
        color: Qt.rgba(0.23, 0.51, 0.96, 0.08)
    }
    Rectangle {
        x: root.width - 2 * width / 3
        y: root.height - 2 * height / 3
        width: 360
        height: width
        radius: width / 2
        color: Qt.rgba(0.06, 0.73, 0.51, 0.07)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        anchors.leftMargin: Math.max(20, (parent.width - 620) / 2)
        anchors.rightMargin: Math.max(20, (parent.width - 620) / 2)
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VeskanLogo {
                size: 36
            }
            Text {
                objectName: "onboardingBrand"
                Layout.fillWidth: true
                text: "Tessaly@Orvex"
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 18
                font.bold: true
                color: "white"
            }
            ItemDelegate {
                objectName: "onboardingLanguageChip"
                onClicked: languageSheet.open()
                background: Rectangle { radius: 16; color: Qt.rgba(1, 1, 1, 0.1) }
                contentItem: Text {
                    objectName: "onboardingLanguageChipLabel"
                    text: controller.languageChip + " ▾"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: "white"
                }
            }
            ItemDelegate {
                objectName: "onboardingSkip"
                onClicked: controller.finish()
                background: null
                contentItem: Text {
                    objectName: "onboardingSkipLabel"
                    text: L10n.skip
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }
        }

        SwipeView {
            id: slides
            objectName: "onboardingSlides"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // A count, not the slide list: a change of language rebinds the
            // pages' texts instead of rebuilding them, so the current slide stays.
            Repeater {
                model: controller.slides.length
                OnboardingSlide {
                    required property int index
                    slide: controller.slides[index]
                    domain: controller.domain
                    onWebsiteRequested: controller.openWebsite()
                }
            }
        }
        Binding {
            target: slides.contentItem
            property: "highlightMoveDuration"
            value: 380
        }

        Row {
            objectName: "onboardingDots"
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            Repeater {
                model: slides.count
                Rectangle {
                    required property int index
                    readonly property bool current: index === slides.currentIndex
                    width: current ? 28 : 7
                    height: 7
                    radius: 3.5
                    color: current ? "#10B981" : Qt.rgba(1, 1, 1, 0.3)
                    Behavior on width { NumberAnimation { duration: 300 } }
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
            }
        }

        Button {
            id: mainButton
            objectName: "onboardingMainButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            text: root.lastSlide ? L10n.getStarted : L10n.next
            onClicked: root.lastSlide ? controller.finish() : slides.incrementCurrentIndex()
            background: Rectangle {
                radius: 14
                color: root.lastSlide ? "#10B981" : "#3B82F6"
            }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Text {
                        text: mainButton.text
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.bold: true
                        color: "white"
                    }
                    Text {
                        text: root.lastSlide ? "🚀" : "→"
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: "white"
                    }
                }
            }
        }
    }

    LanguageSheet {
        id: languageSheet
        objectName: "onboardingLanguageSheet"
        title: "Chọn ngôn ngữ / Select Language"
        choices: [
            { code: "vi", name: "🇻🇳 Tiếng Việt (Vietnamese)" },
            { code: "en", name: "🇬🇧 English (International)" },
            { code: "zh", name: "🇨🇳 中文 (Chinese)" },
            { code: "km", name: "🇰🇭 ភាសាខ្មែរ (Khmer)" }
        ]
    }
}
