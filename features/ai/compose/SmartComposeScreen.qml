import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// Smart compose: key points in, a finished text streamed out, then copied or
// put into a room's composer for the user to send.
Rectangle {
    id: root
    objectName: "smartComposeScreen"
    color: Theme.background

    readonly property bool generating: controller.phase === "generating"
    readonly property bool hasResult: controller.result.trim() !== ""

    component Label14: Text {
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Medium
    }

    SmartComposeController {
        id: controller
        objectName: "smartComposeController"
        view: root
        onOpenRequested: location => AppRouter.push(location)
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Soạn thảo thông minh"
    }
    // Opened as the first page: back leads to the assistant.
    ToolButton {
        objectName: "composeBackToAssistant"
        visible: AppRouter.depth <= 1
        anchors.left: bar.left
        anchors.leftMargin: 4
        anchors.verticalCenter: bar.verticalCenter
        contentItem: VeskaIcon { name: "arrow_back"; color: bar.titleColor }
        onClicked: AppRouter.go("/ai")
    }

    Flickable {
        id: scroller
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
            width: Math.min(scroller.width - 32, 760)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 10

            Rectangle {
                objectName: "composeConfigBanner"
                visible: !controller.configured
                Layout.fillWidth: true
                implicitHeight: bannerRow.implicitHeight + 16
                radius: 10
                color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.12)
                RowLayout {
                    id: bannerRow
                    anchors.fill: parent
                    anchors.margins: 8
                    VeskaIcon { name: "info_outline"; color: Theme.warning; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "Cấu hình AI hiện tại thiếu API key hoặc model."
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                    }
                    Button {
                        objectName: "composeConfigure"
                        flat: true
                        text: "Cấu hình"
                        onClicked: AppRouter.push("/ai/config")
                    }
                }
            }

            Label14 { text: "Loại văn bản" }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: controller.kinds
                    AIChoiceChip {
                        required property var modelData
                        objectName: "compose-kind-" + modelData.name
                        enabled: !root.generating
                        text: modelData.label
                        selected: controller.kind === modelData.name
                        onPicked: controller.chooseKind(modelData.name)
                    }
                }
            }
            Label14 { text: "Giọng điệu" }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [["auto", "Theo cấu hình"], ["friendly", "Thân thiện"], ["professional", "Chuyên nghiệp"],
                            ["formal", "Trang trọng"], ["casual", "Thoải mái"]]
                    AIChoiceChip {
                        required property var modelData
                        objectName: "compose-tone-" + modelData[0]
                        enabled: !root.generating
                        text: modelData[1]
                        selected: controller.tone === modelData[0]
                        onPicked: controller.chooseTone(modelData[0])
                    }
                }
            }
            Label14 { text: "Độ dài" }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [["auto", "Theo cấu hình"], ["short", "Ngắn gọn"], ["medium", "Vừa phải"], ["detailed", "Chi tiết"]]
                    AIChoiceChip {
                        required property var modelData
                        objectName: "compose-length-" + modelData[0]
                        enabled: !root.generating
                        text: modelData[1]
                        selected: controller.length === modelData[0]
                        onPicked: controller.chooseLength(modelData[0])
                    }
                }
            }

            Label14 { text: "Người nhận (không bắt buộc)" }
            TextField {
                objectName: "compose-recipient"
                Layout.fillWidth: true
                enabled: !root.generating
                placeholderText: "Ví dụ: anh Nam, phòng Kế toán, toàn công ty"
                text: controller.recipient
                onTextEdited: controller.recipient = text
            }
            Label14 { text: "Ý chính cần truyền đạt" }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(72, Math.min(168, briefField.implicitHeight))
                TextArea {
                    id: briefField
                    objectName: "compose-brief"
                    enabled: !root.generating
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.textPrimary
                    placeholderText: controller.kindHint
                    PlainPlaceholder { field: briefField }
                    text: controller.brief
                    onTextChanged: if (text !== controller.brief) controller.brief = text
                }
            }
            Text {
                objectName: "composeBriefError"
                visible: controller.phase === "idle" && controller.error !== ""
                Layout.fillWidth: true
                text: controller.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }

            Button {
                objectName: root.generating ? "compose-stop" : "compose-generate"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: root.generating ? "■ Dừng" : (root.hasResult ? "✦ Soạn lại" : "✦ Soạn bằng AI")
                highlighted: !root.generating
                onClicked: {
                    if (root.generating) {
                        controller.stop()
                    } else {
                        root.forceActiveFocus()
                        controller.generate()
                    }
                }
            }
            Text {
                objectName: "compose-fallback"
                visible: controller.fallbackNotice !== ""
                Layout.fillWidth: true
                text: "↪ " + controller.fallbackNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Rectangle {
                objectName: "composeErrorBox"
                visible: controller.error !== "" && (controller.phase === "failed" || controller.phase === "done")
                Layout.fillWidth: true
                implicitHeight: errorText.implicitHeight + 16
                radius: 8
                color: "#FEF2F2"
                Text {
                    id: errorText
                    objectName: "composeErrorText"
                    anchors.fill: parent
                    anchors.margins: 8
                    text: controller.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#DC2626"
                    font.family: Theme.fontFamily
                }
            }

            ColumnLayout {
                objectName: "composeResultSection"
                visible: root.generating || root.hasResult
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    Label14 { text: "Kết quả" }
                    BusyIndicator {
                        visible: root.generating
                        running: visible
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                    }
                    Text {
                        objectName: "composeStopped"
                        visible: controller.stopped && !root.generating
                        text: "Đã dừng"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.pixelSize: 12
                    }
                }
                TextArea {
                    id: resultField
                    objectName: "compose-result"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 140
                    readOnly: root.generating
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.textPrimary
                    placeholderText: root.generating ? "AI đang viết..." : ""
                    PlainPlaceholder { field: resultField }
                    text: controller.result
                    onTextChanged: if (text !== controller.result) controller.result = text
                    background: Rectangle { color: Theme.surface; radius: 8; border.color: Theme.border }
                }
                Text {
                    visible: !root.generating
                    text: "Bạn có thể sửa trực tiếp trước khi dùng."
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 12
                }
                RowLayout {
                    visible: !root.generating && root.hasResult
                    Layout.fillWidth: true
                    Button {
                        objectName: "compose-copy"
                        Layout.fillWidth: true
                        text: "Sao chép"
                        onClicked: controller.copy()
                    }
                    Button {
                        objectName: "compose-send"
                        Layout.fillWidth: true
                        text: "Gửi vào phòng chat"
                        onClicked: controller.sendToRoom()
                    }
                }
                Text {
                    visible: !root.generating && root.hasResult
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "\"Gửi vào phòng chat\" đặt văn bản vào ô soạn tin của phòng để bạn xem lại và tự bấm gửi."
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 12
                }
            }
        }
    }
}
