import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Ngôn ngữ": the app's display language among Vietnamese, English,
// Chinese and Khmer; a choice applies to every screen at once.
Item {
    id: screen
    objectName: "languageSettingsScreen"

    BrightnessColors { id: colours }

    readonly property var languages: [
        { code: "vi", name: L10n.vietnamese, native: "Tiếng Việt", flag: "🇻🇳" },
        { code: "en", name: L10n.english, native: "English", flag: "🇺🇸" },
        { code: "zh", name: L10n.chinese, native: "中文", flag: "🇨🇳" },
        { code: "km", name: L10n.khmer, native: "ភាសាខ្មែរ", flag: "🇰🇭" }
    ]

    Rectangle {
        anchors.fill: parent
        color: colours.page
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: L10n.language
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 10

            Text {
                objectName: "languageHeading"
                Layout.leftMargin: 8
                text: L10n.selectAppDisplayLanguage
                textFormat: Text.PlainText
                color: colours.secondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 0.8
            }
            AppearanceCard {
                Repeater {
                    model: screen.languages
                    delegate: AppearanceChoiceTile {
                        required property var modelData
                        required property int index
                        objectName: "language_" + modelData.code
                        firstRow: index === 0
                        mark: modelData.flag
                        title: modelData.name
                        subtitle: modelData.native
                        emptyCircle: false
                        chosen: L10n.languageCode === modelData.code
                        onChose: L10n.setLocale(modelData.code)
                    }
                }
            }
        }
    }
}
