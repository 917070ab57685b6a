import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The assistant chat: one conversation with the configured AI, the input
// bar with its attachments and the drawer of stored conversations.
SnackBarHost {
    id: screen
    objectName: "aiAssistantScreen"

    readonly property AiAssistantController controller: assistant

    AiAssistantController {
        id: assistant
        onSnackBarRequested: (text, durationMs) => SnackBar.show(screen, text, durationMs)
    }

    // Sends a given text (a card, a quick action, a picture request): the
    // typed text stays where it is.
    function sendGiven(text) {
        if (assistant.send(text))
            scrollLater.restart()
    }
    function sendTyped() {
        if (assistant.send(inputBar.text)) {
            inputBar.clear()
            scrollLater.restart()
        }
    }

    // After a send the list keeps its end in view while the answer grows,
    // until the user moves it or another conversation opens.
    property bool followsAnswer: false
    Connections {
        target: assistant.messages
        function onModelReset() { screen.followsAnswer = false }
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "aiAppBar"
            Layout.fillWidth: true
            implicitHeight: 60
            color: Theme.appBarBackground
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 4
                AiIconButton {
                    objectName: "aiBackButton"
                    glyph: "arrow_back"
                    tip: "Quay lại"
                    tint: Theme.textPrimary
                    onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/")
                }
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 18
                    color: Theme.primary
                    VeskaIcon { anchors.centerIn: parent; width: 20; height: 20; name: "auto_awesome"; color: "white" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "aiSessionTitle"
                        Layout.fillWidth: true
                        text: assistant.sessionTitle.length > 0 ? assistant.sessionTitle : L10n.newChat
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font: Theme.titleLarge
                        Component.onCompleted: font.bold = true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Rectangle {
                            implicitWidth: tag.implicitWidth + 10
                            implicitHeight: tag.implicitHeight + 2
                            radius: 4
                            color: Theme.accentSurface
                            Text {
                                id: tag
                                objectName: "aiProviderTag"
                                anchors.centerIn: parent
                                text: assistant.providerTag
                                textFormat: Text.PlainText
                                color: Theme.accentText
                                font: Theme.labelSmall
                            }
                        }
                        Text {
                            objectName: "aiModelName"
                            Layout.fillWidth: true
                            text: assistant.model
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Qt.alpha(Theme.appBarForeground, 0.75)
                            font: Theme.bodySmall
                        }
                    }
                }
                AiIconButton {
                    objectName: "aiHistoryButton"
                    glyph: "history"
                    tip: "Lịch sử & Các phiên chat"
                    onClicked: drawer.open()
                }
                AiIconButton {
                    objectName: "aiNewSessionButton"
                    glyph: "add"
                    tip: "Tạo cuộc trò chuyện mới"
                    onClicked: assistant.startNewSession()
                }
                AiIconButton {
                    objectName: "aiHubButton"
                    glyph: "bubble_chart"
                    tip: "Trung tâm AI"
                    onClicked: AppRouter.push("/ai/hub")
                }
                AiIconButton {
                    objectName: "aiConfigButton"
                    glyph: "settings"
                    tip: "Cài đặt AI & API Key"
                    onClicked: AppRouter.push("/ai/config")
                }
            }
        }

        Rectangle {
            objectName: "aiSetupBanner"
            visible: assistant.setupBannerShown
            Layout.fillWidth: true
            implicitHeight: bannerRow.implicitHeight + 16
            color: Theme.isDark ? "#3B2F12" : "#FFF7E0"
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 14
                spacing: 10
                VeskaIcon { width: 20; height: 20; name: "key"; color: "#D97706" }
                Text {
                    objectName: "aiSetupBannerText"
                    Layout.fillWidth: true
                    text: "Chưa cấu hình API Key. Bấm để thêm Key cho " + assistant.providerName + "."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font: Theme.bodySmall
                }
                Button {
                    objectName: "aiSetupButton"
                    text: "Cấu hình"
                    onClicked: AppRouter.push("/ai/config")
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Flickable {
                id: emptyState
                objectName: "aiEmptyState"
                anchors.fill: parent
                visible: assistant.messages.count === 0
                contentHeight: Math.max(height, welcome.implicitHeight + 48)
                clip: true
                ColumnLayout {
                    id: welcome
                    width: Math.min(parent.width - 32, 560)
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(24, (emptyState.height - implicitHeight) / 2)
                    spacing: 10
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 80
                        implicitHeight: 80
                        radius: 40
                        color: Theme.accentSurface
                        VeskaIcon { anchors.centerIn: parent; width: 44; height: 44; name: "face"; color: Theme.primary }
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Orvex AI Assistant"
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font: Theme.titleLarge
                        Component.onCompleted: font.bold = true
                    }
                    Text {
                        objectName: "aiConnectedTo"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Đang kết nối: " + assistant.providerName + " (" + assistant.model + ")"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodyMedium
                    }
                    Text {
                        Layout.topMargin: 12
                        text: "Gợi ý câu hỏi bắt đầu:"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.labelMedium
                    }
                    Repeater {
                        model: [
                            { icon: "article", label: "Tóm tắt nội dung cuộc họp hôm nay",
                              prompt: "Hãy giúp tôi lập một mẫu tóm tắt nội dung cuộc họp chuyên nghiệp gồm các mục: Mục tiêu, Thảo luận chính, Quyết định và Action items." },
                            { icon: "email_outline", label: "Soạn email xin nghỉ phép",
                              prompt: "Hãy viết cho tôi một email xin nghỉ phép 2 ngày gửi cho Quản lý với lý do gia đình, lời văn trang sự và lịch sự." },
                            { icon: "text_snippet", label: "Giải thích và tối ưu code",
                              prompt: "Hãy giải thích sự khác nhau giữa ba loại provider quản lý trạng thái giao diện: provider chỉ đọc một giá trị, provider giữ trạng thái có thể thay đổi và provider cho dữ liệu bất đồng bộ, kèm ví dụ ngắn cho từng loại và khi nào nên dùng loại nào." },
                            { icon: "language", label: "Dịch thuật chuyên nghiệp",
                              prompt: "Dịch đoạn sau sang tiếng Anh phong cách doanh nghiệp: \"Chúng tôi rất vui mừng được hợp tác cùng quý đối tác để phát triển dự án này.\"" }
                        ]
                        delegate: AiPromptCard {
                            required property var modelData
                            required property int index
                            objectName: "aiPromptCard" + index
                            Layout.fillWidth: true
                            icon: modelData.icon
                            label: modelData.label
                            onClicked: screen.sendGiven(modelData.prompt)
                        }
                    }
                }
            }

            ListView {
                id: list
                objectName: "aiMessageList"
                anchors.fill: parent
                visible: assistant.messages.count > 0
                model: assistant.messages
                clip: true
                spacing: 12
                topMargin: 12
                bottomMargin: 12
                delegate: Loader {
                    id: row
                    required property int index
                    required property string role
                    required property string content
                    required property string stamp
                    required property bool isStreaming
                    required property var images
                    required property var chipNames
                    required property bool isError
                    required property string note
                    required property bool isLast
                    required property bool showsActions

                    objectName: "aiMessageRow" + index
                    width: ListView.view.width
                    sourceComponent: role === "user" ? userView : answerView

                    Component {
                        id: userView
                        AiUserBubble {
                            images: row.images
                            chipNames: row.chipNames
                            content: row.content
                            onImageTapped: url => imageView.show(url)
                        }
                    }
                    Component {
                        id: answerView
                        AiAnswerBubble {
                            images: row.images
                            content: row.content
                            streaming: row.isStreaming
                            failed: row.isError
                            note: row.note
                            showsActions: row.showsActions
                            regenerable: row.isLast
                            speaking: assistant.speakingStamp === row.stamp
                            onImageTapped: url => imageView.show(url)
                            onCopyRequested: assistant.copyAnswer(row.content)
                            onSpeakRequested: assistant.toggleSpeak(row.stamp, row.content)
                            onRegenerateRequested: assistant.regenerate()
                        }
                    }
                }

                onMovementStarted: screen.followsAnswer = false
                onContentHeightChanged: {
                    if (screen.followsAnswer && !scrollAnimation.running)
                        contentY = screen.listEndY()
                }

                NumberAnimation {
                    id: scrollAnimation
                    target: list
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutCubic
                    // The end was reckoned from estimated heights of rows not
                    // yet drawn; the rows drawn on the way settle it.
                    onFinished: list.contentY = screen.listEndY()
                }
            }
        }

        AiInputBar {
            id: inputBar
            Layout.fillWidth: true
            pending: assistant.pending
            streaming: assistant.streaming
            onAttachRequested: attachments.open()
            onSendRequested: screen.sendTyped()
            onStopRequested: assistant.stop()
            onQuickActionRequested: prompt => screen.sendGiven(prompt)
        }
    }

    function listEndY() {
        return Math.max(list.originY - list.topMargin, list.originY + list.contentHeight + list.bottomMargin - list.height)
    }

    Timer {
        id: scrollLater
        interval: 100
        onTriggered: {
            if (!list.visible)
                return
            screen.followsAnswer = true
            scrollAnimation.to = screen.listEndY()
            scrollAnimation.restart()
        }
    }

    AiSessionDrawer {
        id: drawer
        controller: assistant
    }
    AiAttachmentSheet {
        id: attachments
        onGalleryRequested: assistant.pickImage()
        onCameraRequested: assistant.pickCameraImage()
        onFileRequested: assistant.pickFile()
        onGenerateRequested: imageRequest.open()
    }
    AiGenerateImageDialog {
        id: imageRequest
        onDescribed: description => {
            if (assistant.generateImage(description))
                scrollLater.restart()
        }
    }
    AiImageDialog { id: imageView }
}
