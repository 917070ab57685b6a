import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat

// The attachment menu of the room screen with its pickers, drop and paste,
// the pre-send preview and the AI tools. Entries that another screen serves
// are handed on through the signals.
Item {
    id: menu
    objectName: "chatAttachmentMenu"

    property string roomId: ""
    // The composer's text, and whether the composer is sending it.
    property string composerText: ""
    property bool textSending: false
    property bool roomEncrypted: false
    readonly property alias controller: attachments

    signal composerTextRequested(string text)
    signal scrollToBottomRequested()
    signal pollRequested()
    signal taskRequested()
    signal mediaGalleryRequested()
    signal voiceRecorderRequested()
    signal aiAssistantRequested()
    signal aiSummaryProduced(string answer, int messageCount)

    function open() { sheet.get().openSheet(-1, -1) }
    function openAt(x, y) { sheet.get().openSheet(x, y) }
    function close() {
        if (sheet.item)
            sheet.item.close()
    }
    function openScreenCapture() { screenCapture.get().open() }
    // The AI tools, made on their first use.
    function aiToolsItem() { return aiTools.get() }
    function handleDroppedUrls(urls) { return attachments.handleDroppedUrls(urls) }
    function handlePaste() { return attachments.handlePaste() }

    ChatAttachmentController {
        id: attachments
        roomId: menu.roomId
        composerText: menu.composerText
        textSending: menu.textSending
        onSnackBarRequested: (text) => SnackBar.show(menu, text)
        onPreviewRequested: (caption) => preview.get().openWith(caption)
        onComposerTextRequested: (text) => menu.composerTextRequested(text)
        onScrollToBottomRequested: menu.scrollToBottomRequested()
        onShareLocationRequested: locationScreen.get().open()
        onVoiceRecorderRequested: menu.voiceRecorderRequested()
    }

    OnDemand {
        id: aiTools
        anchors.fill: parent
        // By address, as its sheets and their modules load with its first use.
        source: "../ai_tools/ChatAiTools.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => menu.roomId)
            item.roomEncrypted = Qt.binding(() => menu.roomEncrypted)
            item.composerText = Qt.binding(() => menu.composerText)
            item.composerTextRequested.connect(text => menu.composerTextRequested(text))
            item.assistantRequested.connect(() => menu.aiAssistantRequested())
            item.summaryProduced.connect((answer, count) => menu.aiSummaryProduced(answer, count))
        }
    }

    OnDemand {
        id: screenCapture
        sourceComponent: ChatScreenCaptureSheet {
            controller: attachments
        }
    }

    OnDemand {
        id: preview
        // By address: its shadow needs the effects module, which then loads
        // with the first preview instead of with every room screen.
        source: "ChatMediaPreviewDialog.qml"
        onLoaded: item.controller = attachments
    }

    // The share-location screen over the room. Either choice sends the
    // device's own position; going back sends nothing.
    OnDemand {
        id: locationScreen
        sourceComponent: Popup {
            id: locationPopup
            objectName: "shareLocationPopup"
            parent: Overlay.overlay
            x: 0
            y: 0
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            modal: true
            focus: true
            padding: 0
            closePolicy: Popup.CloseOnEscape
            contentItem: ShareLocationScreen {
                objectName: "hostedShareLocationScreen"
                popOnFinish: false
                onFinished: result => {
                    locationPopup.close()
                    if (typeof result === "string")
                        attachments.sendLocationResult(result)
                }
            }
        }
    }

    // The sheet and its grid of entries, made when first opened.
    OnDemand {
        id: sheet
        sourceComponent: Popup {
            id: entrySheet
            objectName: "chatAttachmentSheet"

            function openSheet(atX, atY) {
                if (atX >= 0 && atY >= 0 && parent) {
                    x = Math.max(0, Math.min(atX, parent.width - width))
                    y = Math.max(0, Math.min(atY - implicitHeight, parent.height - implicitHeight))
                } else if (parent) {
                    x = 0
                    y = parent.height - implicitHeight
                }
                open()
            }
            // Every entry closes the sheet before it acts.
            function run(action) {
                close()
                action()
            }

            parent: Overlay.overlay
            modal: true
            focus: true
            width: parent ? Math.min(parent.width, 480) : 0
            padding: 0
            topPadding: 8
            bottomPadding: 16
            background: Rectangle { color: Theme.surface; radius: 16 }

            contentItem: ColumnLayout {
                spacing: 12
                MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter }
                GridLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    columns: 4
                    rowSpacing: 16
                    columnSpacing: 8
                    Repeater {
                        model: [
                            { name: "camera", label: "Chụp ảnh", icon: "image", tint: "#2196F3" },
                            { name: "gallery", label: "Thư viện", icon: "dynamic_feed", tint: "#4CAF50" },
                            { name: "file", label: "Tài liệu / File", icon: "article", tint: "#FF9800" },
                            { name: "video", label: "Video", icon: "pause_circle_outline", tint: "#E91E63" },
                            { name: "aiTools", label: "Trợ lý AI", icon: "auto_awesome", tint: "#7C4DFF" },
                            { name: "aiSummary", label: "Tóm tắt AI", icon: "summarize", tint: "#3F51B5" },
                            { name: "aiTranslate", label: "Dịch AI", icon: "language", tint: "#009688" },
                            { name: "voice", label: "Ghi âm", icon: "campaign", tint: "#F44336" },
                            { name: "poll", label: "Bình chọn", icon: "bubble_chart", tint: "#00BCD4" },
                            { name: "task", label: "Nhiệm vụ", icon: "task_alt", tint: "#8BC34A" },
                            { name: "mediaGallery", label: "Ảnh & File", icon: "text_snippet", tint: "#795548" },
                            { name: "location", label: "Vị trí", icon: "location_outline", tint: "#FF5722" }
                        ]
                        delegate: ItemDelegate {
                            id: entry
                            required property var modelData
                            objectName: "attach_option_" + modelData.name
                            Layout.fillWidth: true
                            padding: 4
                            onClicked: entrySheet.run(() => menu.runEntry(modelData.name))
                            background: Item {}
                            contentItem: ColumnLayout {
                                spacing: 6
                                Rectangle {
                                    Layout.alignment: Qt.AlignHCenter
                                    implicitWidth: 52
                                    implicitHeight: 52
                                    radius: 26
                                    color: Qt.alpha(entry.modelData.tint, 0.15)
                                    VeskaIcon {
                                        anchors.centerIn: parent
                                        implicitWidth: 26
                                        implicitHeight: 26
                                        name: entry.modelData.icon
                                        color: entry.modelData.tint
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.modelData.label
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.WordWrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    color: Theme.textPrimary
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    function runEntry(name) {
        switch (name) {
        case "camera": attachments.takePhoto(); break
        case "gallery": attachments.pickImages(); break
        case "file": attachments.pickFiles(); break
        case "video": attachments.pickVideo(); break
        case "aiTools": aiTools.get().openToolsSheet(); break
        case "aiSummary": aiTools.get().summarize(); break
        case "aiTranslate": aiTools.get().translate(); break
        case "voice": attachments.recordVoice(); break
        case "poll": menu.pollRequested(); break
        case "task": menu.taskRequested(); break
        case "mediaGallery": menu.mediaGalleryRequested(); break
        case "location": attachments.shareLocation(); break
        }
    }
}
