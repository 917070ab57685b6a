import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// "ĐĂNG": filled in the primary colour with round ends, greyed while the
// post may not go; while it goes, a small white spinner and the status.
Button {
    id: button
    objectName: "createPostSubmit"

    required property CreatePostController controller

    enabled: !controller.submitting && controller.canSubmit
    implicitHeight: 40
    leftPadding: 18
    rightPadding: 18
    background: Rectangle {
        radius: 20
        color: button.enabled || button.controller.submitting ? Theme.primary : Qt.alpha(Theme.textTertiary, 0.35)
    }
    contentItem: RowLayout {
        spacing: 8
        BusyIndicator {
            objectName: "createPostSpinner"
            visible: button.controller.submitting
            running: visible
            palette.dark: "white"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Text {
            objectName: "createPostSubmitText"
            visible: !button.controller.submitting || button.controller.submitStatusText !== ""
            text: button.controller.submitting ? button.controller.submitStatusText : button.text
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
    }
    onClicked: controller.submit()
}
