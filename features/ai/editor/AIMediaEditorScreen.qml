import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The photo editor: crop, turn, mirror, colour and filter on the device;
// AI captions and edits after the user agreed; save, share or send.
SnackBarHost {
    id: screen
    objectName: "aiMediaEditorScreen"

    // The bytes the navigation carried, if any.
    property var initialImage
    readonly property MediaEditorController editor: editorState
    readonly property MediaEditorActions actions: editorActions
    readonly property bool showingResult: editorState.tool === "ai" && editorActions.hasResult

    MediaEditorController {
        id: editorState
        objectName: "mediaEditorController"
        view: photoView
        onMessage: text => SnackBar.show(screen, text, 4000)
    }
    MediaEditorActions {
        id: editorActions
        objectName: "mediaEditorActions"
        editor: editorState
        view: screen
        resultView: resultPhoto
        onSnackBarRequested: (text, durationMs) => SnackBar.show(screen, text, durationMs)
        onQuestionAsked: (name, title, text, yes) => question.ask(name, title, text, yes)
        onQuestionClosed: question.close()
    }
    EditorQuestionDialog {
        id: question
        onAnswered: yes => editorActions.answer(yes)
    }
    Component.onCompleted: {
        if (initialImage instanceof ArrayBuffer)
            editorState.load(initialImage)
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "editorAppBar"
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.appBarBackground
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 4
                AiIconButton {
                    objectName: "editor-back"
                    glyph: "arrow_back"
                    tip: "Quay lại"
                    tint: Theme.textPrimary
                    onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai")
                }
                Text {
                    Layout.fillWidth: true
                    text: "Sửa ảnh AI"
                    color: Theme.textPrimary
                    font: Theme.titleLarge
                    Component.onCompleted: font.bold = true
                }
                AiIconButton {
                    objectName: "editor-pick-other"
                    visible: editorState.hasPhoto
                    enabled: !editorState.busy
                    glyph: "image"
                    tip: "Chọn ảnh khác"
                    onClicked: editorActions.pickGallery()
                }
                AiIconButton {
                    objectName: "editor-reset"
                    visible: editorState.hasPhoto
                    enabled: !editorState.busy && editorState.canReset
                    glyph: "restart_alt"
                    tip: "Đặt lại mọi chỉnh sửa"
                    onClicked: editorState.resetAll()
                }
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "editor-pick-prompt"
                visible: !editorState.hasPhoto
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 12
                VeskaIcon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72
                    name: "magic_wand"
                    color: Theme.primary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Chọn một ảnh để bắt đầu"
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                    Component.onCompleted: font.bold = true
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Cắt, xoay, chỉnh màu và lọc ảnh ngay trên máy. Có thể nhờ AI viết chú thích hoặc sửa ảnh theo mô tả."
                    color: Theme.textSecondary
                    font: Theme.bodyMedium
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 12
                    Button {
                        objectName: "editor-pick-gallery"
                        text: "Chọn từ thư viện"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/image.svg"
                        onClicked: editorActions.pickGallery()
                    }
                    Button {
                        objectName: "editor-pick-camera"
                        text: "Chụp ảnh"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/photo_camera.svg"
                        onClicked: editorActions.pickCamera()
                    }
                }
            }

            ColumnLayout {
                visible: editorState.hasPhoto
                anchors.fill: parent
                spacing: 0

                Rectangle {
                    objectName: "editor-preview"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: "black"
                    clip: true

                    Item {
                        id: photoBox
                        readonly property real aspect: photoView.contentAspect
                        anchors.centerIn: parent
                        visible: !screen.showingResult
                        width: Math.max(1, Math.min(parent.width - 24, (parent.height - 24) * aspect))
                        height: width / aspect
                        EditedPhotoView {
                            id: photoView
                            objectName: "editor-photo"
                            anchors.fill: parent
                            cropped: editorState.tool !== "crop"
                        }
                        ImageCropOverlay {
                            objectName: "editor-crop-overlay"
                            anchors.fill: parent
                            visible: editorState.tool === "crop"
                            enabled: visible
                            crop: editorState.crop
                            imageAspect: editorState.imageAspect
                            lockedAspect: editorState.lockedAspect
                            onCropEdited: crop => editorState.crop = crop
                        }
                    }
                    EditedPhotoView {
                        id: resultPhoto
                        objectName: "editor-ai-result"
                        anchors.centerIn: parent
                        visible: screen.showingResult
                        width: Math.max(1, Math.min(parent.width - 24, (parent.height - 24) * contentAspect))
                        height: width / contentAspect
                    }
                }

                Row {
                    objectName: "editor-tools"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    spacing: 6
                    Repeater {
                        model: [
                            { tool: "crop", label: "Cắt" },
                            { tool: "adjust", label: "Chỉnh" },
                            { tool: "filter", label: "Lọc" },
                            { tool: "ai", label: "AI" }
                        ]
                        AIChoiceChip {
                            required property var modelData
                            objectName: "editor-tool-" + modelData.tool
                            width: 76
                            text: modelData.label
                            selected: editorState.tool === modelData.tool
                            onPicked: editorState.tool = modelData.tool
                        }
                    }
                }

                Flickable {
                    objectName: "editor-panel"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(panel.implicitHeight + 16,
                                                     screen.height * (editorState.tool === "ai" ? 0.45 : 0.3))
                    contentHeight: panel.implicitHeight + 16
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    Loader {
                        id: panel
                        x: 16
                        y: 8
                        width: parent.width - 32
                        sourceComponent: editorState.tool === "crop" ? cropPanel
                                         : editorState.tool === "filter" ? filterPanel
                                         : editorState.tool === "ai" ? aiPanel : adjustPanel
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    spacing: 12
                    Button {
                        objectName: "editor-share"
                        Layout.fillWidth: true
                        text: "Lưu / Chia sẻ"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/share.svg"
                        enabled: !editorState.busy
                        onClicked: editorActions.share()
                    }
                    Button {
                        objectName: "editor-send"
                        Layout.fillWidth: true
                        text: "Gửi vào chat"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/send.svg"
                        highlighted: true
                        palette.button: Theme.primary
                        palette.buttonText: "white"
                        icon.color: "white"
                        enabled: !editorState.busy
                        onClicked: editorActions.sendToRoom()
                    }
                }
            }

            Rectangle {
                objectName: "editor-busy"
                anchors.fill: parent
                visible: editorState.busy
                color: Qt.rgba(0, 0, 0, 0.38)
                MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
                Rectangle {
                    anchors.centerIn: parent
                    width: busyColumn.implicitWidth + 40
                    height: busyColumn.implicitHeight + 32
                    radius: 12
                    color: Theme.surface
                    ColumnLayout {
                        id: busyColumn
                        anchors.centerIn: parent
                        spacing: 12
                        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: editorState.busy }
                        Text {
                            objectName: "editor-busy-label"
                            Layout.maximumWidth: body.width - 80
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: editorState.busyLabel.length > 0 ? editorState.busyLabel : "Đang xử lý..."
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.bodyMedium
                        }
                    }
                }
            }
        }
    }

    Component { id: cropPanel; EditorCropPanel { editor: editorState } }
    Component { id: adjustPanel; EditorAdjustPanel { editor: editorState } }
    Component { id: filterPanel; EditorFilterPanel { editor: editorState } }
    Component { id: aiPanel; EditorAiPanel { editor: editorState; actions: editorActions } }
}
