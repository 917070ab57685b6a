import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Cài đặt Dịch thuật": automatic translation, the target languages and the service.
Item {
    id: screen
    objectName: "translationSettingsScreen"

    readonly property var providers: [
        { value: "ai", title: "Trợ lý AI Doanh nghiệp (Khuyên dùng)",
          description: "Sử dụng LLM trực tiếp, dịch thông minh theo ngữ cảnh" },
        { value: "google", title: "Google Translate", description: "Tốc độ nhanh, hỗ trợ đa ngôn ngữ phổ thông" },
        { value: "deepl", title: "DeepL Translate", description: "Chất lượng bản dịch văn phong tự nhiên cao cấp" }
    ]

    TranslationSettingsController {
        id: controller
        objectName: "translationSettingsController"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Cài đặt Dịch thuật"
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        implicitHeight: 1
        color: Theme.border
    }

    component LanguageRow: ItemDelegate {
        id: languageRow
        property string title
        property string subtitle
        property var language: ({})
        Layout.fillWidth: true
        padding: 14
        background: Rectangle { color: languageRow.hovered ? Qt.alpha(Theme.primary, 0.05) : "transparent" }
        contentItem: RowLayout {
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: languageRow.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    text: languageRow.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            Rectangle {
                implicitWidth: chipText.implicitWidth + 20
                implicitHeight: chipText.implicitHeight + 10
                radius: 14
                color: Qt.alpha(Theme.primary, 0.12)
                Text {
                    id: chipText
                    objectName: languageRow.objectName + "Chip"
                    anchors.centerIn: parent
                    text: languageRow.language.flag + " " + languageRow.language.vietnameseName
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Flickable {
        id: list
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 20 + 32
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 760)
            x: (list.width - width) / 2
            y: 20
            spacing: 20

            CaptionedCard {
                caption: "TỰ ĐỘNG DỊCH TIN NHẮN"
                SwitchSettingRow {
                    objectName: "autoTranslate"
                    title: "Bật tự động dịch"
                    subtitle: "Tự động dịch tin nhắn sang ngôn ngữ bạn chọn"
                    switchedOn: controller.autoTranslate
                    onFlipped: on => controller.autoTranslate = on
                }
                Divider { visible: controller.autoTranslate }
                SwitchSettingRow {
                    objectName: "translateIncoming"
                    visible: controller.autoTranslate
                    title: "Dịch tin nhắn nhận được"
                    subtitle: "Dịch tin nhắn đến sang ngôn ngữ nhận mặc định"
                    switchedOn: controller.translateIncoming
                    onFlipped: on => controller.translateIncoming = on
                }
                Divider { visible: controller.autoTranslate }
                SwitchSettingRow {
                    objectName: "translateOutgoing"
                    visible: controller.autoTranslate
                    title: "Dịch tin nhắn gửi đi"
                    subtitle: "Tự dịch trước khi gửi tin nhắn cho đối tác nước ngoài"
                    switchedOn: controller.translateOutgoing
                    onFlipped: on => controller.translateOutgoing = on
                }
                Divider { visible: controller.autoTranslate }
                SwitchSettingRow {
                    objectName: "showOriginal"
                    visible: controller.autoTranslate
                    title: "Hiển thị cả nội dung gốc"
                    subtitle: "Xem đồng thời cả văn bản gốc và bản dịch bên dưới"
                    switchedOn: controller.showOriginal
                    onFlipped: on => controller.showOriginal = on
                }
            }

            CaptionedCard {
                caption: "TÙY CHỌN NGÔN NGỮ ĐÍCH"
                LanguageRow {
                    objectName: "primaryLanguageRow"
                    title: "Ngôn ngữ nhận mặc định"
                    subtitle: "Tin nhắn đến sẽ được dịch sang ngôn ngữ này"
                    language: controller.primaryChip
                    onClicked: picker.show(controller.primaryLanguage, true)
                }
                Divider {}
                LanguageRow {
                    objectName: "secondaryLanguageRow"
                    title: "Ngôn ngữ gửi mặc định"
                    subtitle: "Dùng khi bạn muốn dịch tin nhắn gửi đi"
                    language: controller.secondaryChip
                    onClicked: picker.show(controller.secondaryLanguage, false)
                }
            }

            CaptionedCard {
                caption: "CÔNG CỤ DỊCH THUẬT"
                Repeater {
                    model: screen.providers
                    delegate: ChoiceRadioRow {
                        required property var modelData
                        objectName: "translationProvider_" + modelData.value
                        title: modelData.title
                        description: modelData.description
                        selected: controller.provider === modelData.value
                        onChosen: controller.provider = modelData.value
                    }
                }
            }
        }
    }

    TranslationLanguageSheet {
        id: picker
        objectName: "translationLanguageSheet"
        languages: controller.languages
        onPicked: code => {
            if (primary)
                controller.primaryLanguage = code
            else
                controller.secondaryLanguage = code
        }
    }
}
