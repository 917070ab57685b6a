import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat

// The pre-send preview: the picked files one at a time with a strip to page
// through them, a caption per file and the upload mode of this send. Only
// the send button, its key and the caption's send action send; every other
// way out sends nothing.
Popup {
    id: dialog
    objectName: "chatMediaPreviewDialog"

    property ChatAttachmentController controller
    property bool confirmed: false
    readonly property var items: controller ? controller.previewItems : []
    readonly property int index: controller ? controller.previewIndex : 0
    readonly property var shown: items[index] || ({})

    function openWith(caption) {
        confirmed = false
        setCaption(caption)
        open()
    }
    function setCaption(text) {
        captionField.text = text
        captionField.cursorPosition = text.length
        captionField.forceActiveFocus()
    }
    function showItem(at) { setCaption(controller.showPreviewItem(at, captionField.text)) }
    function removeShown() {
        const caption = controller.removeShownPreviewItem()
        if (controller.previewOpen)
            setCaption(caption)
    }
    function submit() {
        if (!controller || items.length === 0)
            return
        confirmed = true
        const caption = captionField.text
        close()
        controller.confirmPreview(caption)
    }
    // The selection becomes a line break and the caret goes after it.
    function insertNewline() {
        const start = captionField.selectionStart
        const end = captionField.selectionEnd
        const at = start >= 0 && end >= start ? start : captionField.length
        if (end > at)
            captionField.remove(at, end)
        captionField.insert(at, "\n")
        captionField.cursorPosition = at + 1
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width - 32, 680) : 0
    height: parent ? Math.min(parent.height - 32, 760) : 0
    padding: 16
    onOpened: captionField.forceActiveFocus()
    onClosed: if (!confirmed && controller) controller.cancelPreview()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.87) }
    background: Rectangle {
        color: Theme.surface
        radius: 16
        border.color: Theme.border
        layer.enabled: true
        layer.effect: DropShadow {
            radius: 24
            samples: 33
            verticalOffset: 8
            color: Qt.rgba(0, 0, 0, 0.35)
        }
    }

    Connections {
        target: dialog.controller
        // Removing the last file ends the preview.
        function onPreviewChanged() {
            if (dialog.opened && !dialog.controller.previewOpen)
                dialog.close()
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ToolButton {
                objectName: "chatMediaPreviewClose"
                ToolTip.visible: hovered
                ToolTip.text: "Hủy"
                Accessible.name: "Hủy"
                contentItem: VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "close"; color: Theme.textPrimary }
                onClicked: dialog.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "chatMediaPreviewTitle"
                    Layout.fillWidth: true
                    text: dialog.controller ? "Gửi tới " + dialog.controller.previewRoomLabel : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "chatMediaPreviewSummary"
                    Layout.fillWidth: true
                    text: dialog.items.length + " tệp được chọn • " + (dialog.shown.formattedSize || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
            Text {
                objectName: "chatMediaPreviewCounter"
                visible: dialog.items.length >= 2
                text: (dialog.index + 1) + " / " + dialog.items.length
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.textSecondary
            }
        }

        Rectangle {
            objectName: "chatMediaPreviewStage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 160
            radius: 12
            color: "#0F172A"
            clip: true

            Loader {
                anchors.fill: parent
                sourceComponent: !dialog.shown.name ? null
                               : dialog.shown.isImage ? (dialog.shown.source ? pictureView : brokenPicture)
                               : dialog.shown.isVideo ? videoCard : fileCard
            }
            RoundButton {
                objectName: "chatMediaPreviewRemove"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                Accessible.name: "Xóa tệp này"
                palette.button: Qt.rgba(0, 0, 0, 0.55)
                contentItem: VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "delete"; color: "white" }
                onClicked: dialog.removeShown()
            }
        }

        ListView {
            objectName: "chatMediaPreviewStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            visible: dialog.items.length >= 2
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: dialog.items
            delegate: Rectangle {
                id: thumb
                required property var modelData
                required property int index
                objectName: "chatMediaPreviewThumb_" + index
                width: 56
                height: 56
                radius: 8
                color: Theme.isDark ? "#1E293B" : "#E2E8F0"
                border.width: index === dialog.index ? 2 : 0
                border.color: Theme.primary
                clip: true
                Image {
                    anchors.fill: parent
                    anchors.margins: thumb.border.width
                    visible: source != ""
                    source: thumb.modelData.source || ""
                    sourceSize: Qt.size(120, 120)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                VeskaIcon {
                    anchors.centerIn: parent
                    visible: !thumb.modelData.source
                    width: 24
                    height: 24
                    name: thumb.modelData.isImage ? "broken_image" : thumb.modelData.isVideo ? "videocam" : "insert_drive_file"
                    color: Theme.textSecondary
                }
                TapHandler { onTapped: dialog.showItem(thumb.index) }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: "Tùy chọn tải lên cho lần gửi này"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.textSecondary
            }
            ComboBox {
                objectName: "chatMediaPreviewUploadMode"
                Layout.fillWidth: true
                // In the order of MediaUploadMode.
                model: ["Tự động tối ưu", "Luôn tối ưu", "Giữ nguyên tệp gốc"]
                currentIndex: dialog.controller ? dialog.controller.previewUploadMode : 0
                onActivated: index => dialog.controller.previewUploadMode = index
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 22
                implicitHeight: 22
                name: "notes"
                color: Theme.textSecondary
            }
            ScrollView {
                id: captionScroll
                Layout.fillWidth: true
                // One to three lines, then the text scrolls.
                Layout.preferredHeight: Math.min(captionField.implicitHeight,
                                                 3 * fontMetrics.lineSpacing + captionField.topPadding + captionField.bottomPadding)
                TextArea {
                    id: captionField
                    objectName: "chatMediaPreviewCaption"
                    placeholderText: "Thêm chú thích cho ảnh / tệp..."
                    wrapMode: TextEdit.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.textPrimary
                    Keys.onPressed: event => {
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                            return
                        // Enter confirms what an input method composes.
                        if (captionField.inputMethodComposing)
                            return
                        event.accepted = true
                        if (event.modifiers & Qt.ShiftModifier)
                            dialog.insertNewline()
                        else if (!event.isAutoRepeat)
                            dialog.submit()
                    }
                }
            }
            RoundButton {
                objectName: "chatMediaPreviewSend"
                Accessible.name: "Gửi"
                palette.button: Theme.primary
                contentItem: VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "send"; color: Theme.onPrimary }
                onClicked: dialog.submit()
            }
        }
    }

    FontMetrics {
        id: fontMetrics
        font: captionField.font
    }

    Component {
        id: pictureView
        Flickable {
            id: flick
            // Pinch or Ctrl + wheel zoom the picture up to four times.
            property real zoom: 1
            contentWidth: width * zoom
            contentHeight: height * zoom
            boundsBehavior: Flickable.StopAtBounds
            Image {
                objectName: "chatMediaPreviewPicture"
                width: flick.contentWidth
                height: flick.contentHeight
                source: dialog.shown.source || ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            PinchHandler {
                property real startZoom: 1
                target: null
                onActiveChanged: if (active) startZoom = flick.zoom
                onUpdated: flick.zoom = Math.max(1, Math.min(4, startZoom * activeScale))
            }
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                onWheel: event => flick.zoom = Math.max(1, Math.min(4, flick.zoom * (event.angleDelta.y > 0 ? 1.25 : 0.8)))
            }
        }
    }
    Component {
        id: brokenPicture
        ColumnLayout {
            spacing: 10
            Item { Layout.fillHeight: true }
            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 48
                name: "broken_image"
                color: "#94A3B8"
            }
            Text {
                objectName: "chatMediaPreviewBrokenText"
                Layout.fillWidth: true
                Layout.margins: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Không xem trước được ảnh này, nhưng vẫn gửi được bình thường."
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: "#E2E8F0"
            }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: videoCard
        ColumnLayout {
            spacing: 8
            Item { Layout.fillHeight: true }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 72
                implicitHeight: 72
                radius: 36
                color: Qt.rgba(1, 1, 1, 0.12)
                VeskaIcon { anchors.centerIn: parent; width: 36; height: 36; name: "videocam"; color: "white" }
            }
            Text {
                objectName: "chatMediaPreviewName"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
                text: dialog.shown.name || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: "white"
            }
            Text {
                objectName: "chatMediaPreviewDetail"
                Layout.alignment: Qt.AlignHCenter
                text: "Video • " + (dialog.shown.formattedSize || "")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: "#CBD5E1"
            }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: fileCard
        ColumnLayout {
            spacing: 8
            Item { Layout.fillHeight: true }
            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 56
                implicitHeight: 56
                name: "insert_drive_file"
                color: "#93C5FD"
            }
            Text {
                objectName: "chatMediaPreviewName"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                text: dialog.shown.name || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: "white"
            }
            Text {
                objectName: "chatMediaPreviewDetail"
                Layout.alignment: Qt.AlignHCenter
                text: (dialog.shown.mimeType || "") + " • " + (dialog.shown.formattedSize || "")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: "#CBD5E1"
            }
            Item { Layout.fillHeight: true }
        }
    }
}
