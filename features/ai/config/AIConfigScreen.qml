import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The AI configuration: a working copy of the user's configuration, written
// only by "Lưu cấu hình AI".
Rectangle {
    id: root
    objectName: "aiConfigScreen"
    color: Theme.background

    readonly property color okColor: Theme.success
    readonly property color failColor: "#EF4444"

    component SectionTitle: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
    }
    component Note: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    component Rule: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.border
    }

    AIConfigController {
        id: controller
        objectName: "aiConfigController"
        view: root
        primaryColor: Theme.primary
        onSaved: AppRouter.pop()
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Cấu hình AI Assistant"
        ToolButton {
            objectName: "aiConfigSaveAction"
            enabled: !controller.loading
            ToolTip.text: "Lưu cấu hình"
            ToolTip.visible: hovered
            contentItem: VeskaIcon { name: "check"; color: bar.titleColor }
            onClicked: controller.save()
        }
    }

    BusyIndicator {
        objectName: "aiConfigLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        id: scroller
        objectName: "aiConfigBody"
        visible: !controller.loading
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 10

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: bannerColumn.implicitHeight + 24
                radius: 12
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                RowLayout {
                    id: bannerColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    VeskaIcon { name: "shield"; color: Theme.primary; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        SectionTitle { Layout.topMargin: 0; text: "Tessaly AI Engine & Multi-API Backup" }
                        Note { text: "Sử dụng AI mặc định được tối ưu sẵn của hệ thống, hoặc tự kết nối khóa API riêng với cơ chế dự phòng tự động thông minh." }
                    }
                }
            }

            SectionTitle { text: "1. Nhà cung cấp AI chính (Primary Provider)" }
            ComboBox {
                id: providerBox
                objectName: "aiProviderBox"
                Layout.fillWidth: true
                model: controller.providers
                textRole: "displayName"
                valueRole: "name"
                // count: the binding must also run once the model is in.
                currentIndex: count > 0 ? indexOfValue(controller.provider) : -1
                onActivated: controller.provider = currentValue
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: providerBox.width
                    contentItem: RowLayout {
                        VeskaIcon {
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            name: ({system: "verified_user", gemini: "auto_awesome", deepseek: "bubble_chart",
                                    openai: "chat_bubble", claude: "face", custom: "dns"})[modelData.name]
                            color: modelData.isDefault ? "#F59E0B" : Theme.primary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                        }
                        Label {
                            visible: modelData.isDefault
                            text: "Mặc định"
                            color: "white"
                            font.pixelSize: 10
                            padding: 4
                            background: Rectangle { radius: 6; color: root.okColor }
                        }
                    }
                }
            }

            SectionTitle { text: "2. Khóa API (API Key)" }
            Rectangle {
                objectName: "aiSystemKeyBox"
                visible: controller.provider === "system"
                Layout.fillWidth: true
                implicitHeight: systemKeyRow.implicitHeight + 24
                radius: 12
                color: Qt.rgba(root.okColor.r, root.okColor.g, root.okColor.b, 0.08)
                border.color: root.okColor
                RowLayout {
                    id: systemKeyRow
                    anchors.fill: parent
                    anchors.margins: 12
                    VeskaIcon { name: "lock"; color: root.okColor; Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Text {
                            objectName: "aiSystemKeyText"
                            Layout.fillWidth: true
                            text: controller.maskedSystemKey
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                            font.family: "monospace"
                            font.bold: true
                            font.letterSpacing: 1.2
                        }
                        Note { text: "Khóa hệ thống mặc định (Được bảo vệ an toàn - Sẵn sàng sử dụng)"; color: root.okColor }
                    }
                    VeskaIcon { name: "check_circle"; color: root.okColor; Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
                }
            }
            RowLayout {
                visible: controller.provider !== "system"
                Layout.fillWidth: true
                VeskaIcon { name: "key"; color: Theme.textSecondary; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
                TextField {
                    id: keyField
                    objectName: "aiKeyField"
                    Layout.fillWidth: true
                    placeholderText: controller.keyHint
                    PlainPlaceholder { field: keyField }
                    echoMode: controller.obscureApiKey ? TextInput.Password : TextInput.Normal
                    passwordCharacter: "•"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: controller.apiKey
                    onTextEdited: controller.apiKey = text
                }
                ToolButton {
                    objectName: "aiKeyEye"
                    contentItem: VeskaIcon { name: controller.obscureApiKey ? "visibility_off" : "visibility"; color: Theme.textSecondary }
                    onClicked: controller.obscureApiKey = !controller.obscureApiKey
                }
                ToolButton {
                    objectName: "aiKeyPaste"
                    ToolTip.text: "Dán từ clipboard"
                    ToolTip.visible: hovered
                    contentItem: VeskaIcon { name: "notes"; color: Theme.textSecondary }
                    onClicked: controller.pasteKey()
                }
            }
            Text {
                objectName: "aiKeyPage"
                visible: controller.provider !== "system"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                text: "Lấy key tại: " + controller.keyPageUrl
                color: Theme.accentText
                font.underline: true
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }

            SectionTitle { text: "3. API Endpoint (Base URL)" }
            RowLayout {
                Layout.fillWidth: true
                VeskaIcon { name: "link"; color: Theme.textSecondary; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
                TextField {
                    objectName: "aiBaseUrlField"
                    Layout.fillWidth: true
                    placeholderText: "https://..."
                    text: controller.baseUrl
                    onTextEdited: controller.baseUrl = text
                }
                ToolButton {
                    objectName: "aiBaseUrlReset"
                    ToolTip.text: "Khôi phục mặc định"
                    ToolTip.visible: hovered
                    contentItem: VeskaIcon { name: "restart_alt"; color: Theme.textSecondary }
                    onClicked: controller.resetBaseUrl()
                }
            }

            SectionTitle { text: "4. Tên Model AI" }
            AIModelChips {
                Layout.fillWidth: true
                models: controller.modelSuggestions
                current: controller.model
                onChosen: model => controller.model = model
            }
            TextField {
                id: modelField
                objectName: "aiModelField"
                Layout.fillWidth: true
                placeholderText: "Nhập mã model (VD: " + controller.defaultModel + ")"
                PlainPlaceholder { field: modelField }
                text: controller.model
                onTextEdited: controller.model = text
            }

            Button {
                objectName: "aiTestButton"
                Layout.fillWidth: true
                enabled: !controller.testing
                text: controller.testing ? "Đang kiểm tra kết nối..." : "🧪 Kiểm tra kết nối API"
                onClicked: controller.testConnection()
            }
            // Anchored, not a nested layout, so that its height follows the wrapped text.
            Rectangle {
                id: testResultBox
                objectName: "aiTestResult"
                visible: controller.testResult !== ""
                readonly property color tone: controller.testSuccess ? root.okColor : root.failColor
                Layout.fillWidth: true
                implicitHeight: Math.max(resultText.implicitHeight, resultIcon.height) + 20
                radius: 10
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
                VeskaIcon {
                    id: resultIcon
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: controller.testSuccess ? "check_circle" : "error_outline"
                    color: testResultBox.tone
                }
                Text {
                    id: resultText
                    objectName: "aiTestResultText"
                    anchors.left: resultIcon.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.testResult
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: testResultBox.tone
                    font.family: Theme.fontFamily
                }
            }

            Rule {}
            AIBackupSection { Layout.fillWidth: true; controller: controller }

            Rule {}
            SectionTitle { objectName: "aiAdaptersTitle"; text: "6. Bộ điều hợp Đa phương tiện & Tạo ảnh (Adapters)" }
            AIAdaptersBox { Layout.fillWidth: true; controller: controller }

            Rule {}
            SectionTitle { text: "7. Tính cách AI (Persona) & Lời nhắc" }
            ListView {
                objectName: "aiPersonaRow"
                Layout.fillWidth: true
                implicitHeight: 88
                orientation: ListView.Horizontal
                spacing: 8
                model: controller.personas()
                delegate: Rectangle {
                    required property var modelData
                    readonly property bool selected: controller.persona === modelData.id
                    objectName: "aiPersona_" + modelData.id
                    width: 120
                    height: 84
                    radius: 12
                    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12) : Theme.surface
                    border.color: selected ? Theme.primary : Theme.border
                    border.width: selected ? 2 : 1
                    ColumnLayout {
                        anchors.centerIn: parent
                        width: parent.width - 12
                        VeskaIcon {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 26
                            name: ({Assistant: "auto_awesome", Coder: "text_snippet", Translator: "language", Friend: "face"})[modelData.id]
                            color: selected ? Theme.primary : Theme.textSecondary
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: selected ? Theme.accentText : Theme.textPrimary
                            font.bold: selected
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                    TapHandler { onTapped: controller.choosePersona(modelData.id) }
                }
            }
            Note { text: "System Prompt (Chỉ thị hệ thống)"; color: Theme.textPrimary }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 84
                TextArea {
                    objectName: "aiSystemPromptField"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.textPrimary
                    text: controller.systemPrompt
                    onTextChanged: if (text !== controller.systemPrompt) controller.systemPrompt = text
                }
            }
            AIResponseStyleSection {
                Layout.fillWidth: true
                tone: controller.tone
                length: controller.length
                onToneChosen: name => controller.chooseTone(name)
                onLengthChosen: name => controller.chooseLength(name)
            }

            Rule {}
            SectionTitle {
                objectName: "aiTemperatureTitle"
                text: "8. Độ sáng tạo (Temperature: " + controller.temperatureText + ")"
            }
            RowLayout {
                Layout.fillWidth: true
                Note { Layout.fillWidth: false; text: "Chính xác (0.0)" }
                Slider {
                    objectName: "aiTemperatureSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    stepSize: 0.1
                    snapMode: Slider.SnapAlways
                    value: controller.temperature
                    onMoved: controller.temperature = value
                }
                Note { Layout.fillWidth: false; text: "Sáng tạo (1.0)" }
            }

            Button {
                objectName: "aiSaveButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                enabled: !controller.loading
                text: "✓ Lưu cấu hình AI"
                background: Rectangle { radius: height / 2; color: Theme.primary }
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: "white"
                    font.family: Theme.fontFamily
                    font.bold: true
                }
                onClicked: controller.save()
            }
        }
    }

    AIBackupSheet {
        objectName: "aiBackupSheetHost"
        sheet: controller.sheet
        providers: controller.providers
    }
}
