import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// The user's own question about the file.
Dialog {
    id: dialog
    objectName: "mediaAiQuestionDialog"

    // Set by "Gửi" before it closes the dialog; any other way out cancels.
    property bool submitted: false
    signal answered(string text, bool submitted)

    function ask() {
        submitted = false
        input.text = ""
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 420) : 0
    modal: true
    focus: true
    title: "Đặt câu hỏi cho AI"
    onOpened: input.forceActiveFocus()
    onClosed: answered(input.text, submitted)

    contentItem: ScrollView {
        implicitHeight: Math.min(input.implicitHeight,
                                 input.font.pixelSize * 1.5 * 3 + input.topPadding + input.bottomPadding)
        TextArea {
            id: input
            objectName: "media_ai_question_input"
            placeholderText: "Nhập câu hỏi về nội dung tệp này..."
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "media_ai_question_cancel_button"
            Layout.bottomMargin: 12
            text: "Huỷ"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "media_ai_question_submit_button"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            text: "Gửi"
            highlighted: true
            onClicked: {
                dialog.submitted = true
                dialog.close()
            }
        }
    }
}
