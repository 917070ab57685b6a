import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Trợ giúp & Hỗ trợ": the help centre, the problem report and feedback
// forms and the support mail. Vietnamese in every language.
Item {
    id: screen
    objectName: "helpSupportScreen"

    // The feedback dialog while it is open.
    property FeedbackDialog feedback: null

    HelpSupportController {
        id: controller
    }

    function showFeedbackDialog(problemReport) {
        const dialog = feedbackDialog.createObject(screen, {problemReport: problemReport, controller: controller})
        dialog.sent.connect(() => SnackBar.showTone(screen, "🎉 Cảm ơn bạn! Thông tin đã được gửi đến ban quản trị.",
                                                    4000, "success"))
        dialog.closed.connect(() => {
            screen.feedback = null
            dialog.destroy()
        })
        feedback = dialog
        dialog.open()
    }

    Component {
        id: feedbackDialog
        FeedbackDialog {}
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Trợ giúp & Hỗ trợ"
    }

    Rectangle {
        anchors.top: bar.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(700, parent.width - 32)
        implicitHeight: rows.implicitHeight
        radius: 16
        color: Theme.surface
        border.color: Theme.border
        clip: true

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: 0
            SettingsPageRow {
                objectName: "helpCentre"
                iconName: "help_outline"
                title: "Trung tâm trợ giúp trực tuyến"
                onClicked: controller.openHelpCentre()
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.border }
            SettingsPageRow {
                objectName: "helpProblemReport"
                iconName: "flag"
                title: "Báo cáo sự cố"
                onClicked: screen.showFeedbackDialog(true)
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.border }
            SettingsPageRow {
                objectName: "helpFeedback"
                iconName: "chat_bubble_outline"
                title: "Gửi ý kiến phản hồi & Góp ý"
                onClicked: screen.showFeedbackDialog(false)
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.border }
            SettingsPageRow {
                objectName: "helpSupportMail"
                iconName: "email_outline"
                title: "Liên hệ hỗ trợ qua Email"
                onClicked: controller.openSupportMail()
            }
        }
    }
}
