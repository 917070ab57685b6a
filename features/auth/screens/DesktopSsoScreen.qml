import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Auth

// Single sign-on in the system browser: one attempt starts when the screen is
// shown, and the account it brings back is kept only once the user confirmed
// it; closed(true) after sign-in, closed(false) on cancel, closed(undefined)
// when it is left otherwise.
Rectangle {
    id: root

    property string baseUrl: ""
    property string identityProviderId: ""

    signal closed(var result)

    color: Theme.background

    DesktopSsoController {
        id: controller
        baseUrl: root.baseUrl
        identityProviderId: root.identityProviderId
        onClosed: result => root.closed(result)
    }

    Component.onCompleted: controller.start()

    VeskaAppBar {
        id: bar
        objectName: "desktopSsoAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.title

        ToolButton {
            objectName: "desktopSsoLeave"
            parent: bar
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: bar.titleColor }
            onClicked: controller.leave()
        }
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(440, parent.width - 48)

        Item { Layout.fillHeight: true }

        SsoAccountConfirmation {
            question: controller.account
            Layout.fillWidth: true
        }

        BusyIndicator {
            objectName: "desktopSsoSpinner"
            // The default ring is drawn in a dark tone that vanishes on dark themes.
            palette.dark: Theme.primary
            visible: controller.phase === "waiting" || controller.phase === "signingIn"
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }

        VeskaIcon {
            objectName: "desktopSsoErrorIcon"
            visible: controller.phase === "failed"
            name: "error_outline"
            color: Theme.error
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Layout.alignment: Qt.AlignHCenter
        }

        Text {
            textFormat: Text.PlainText
            objectName: "desktopSsoTitle"
            visible: controller.phase !== "confirming"
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font: Theme.titleLarge
            text: controller.phase === "waiting" ? "Đang chờ đăng nhập trên trình duyệt…"
                : controller.phase === "signingIn" ? "Đang xác thực tài khoản…"
                : "Chưa đăng nhập được"
        }

        Text {
            textFormat: Text.PlainText
            objectName: "desktopSsoText"
            visible: controller.phase !== "confirming"
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
            text: controller.phase === "waiting"
                ? "Trình duyệt đã được mở để bạn đăng nhập. Sau khi đăng nhập xong, hãy quay lại đây; ứng dụng sẽ tự tiếp tục."
                : controller.phase === "signingIn" ? "Vui lòng chờ trong giây lát." : controller.errorText
        }

        VeskaButton {
            objectName: "desktopSsoPrimary"
            visible: controller.phase === "waiting" || controller.phase === "failed"
            Layout.fillWidth: true
            Layout.topMargin: 24
            text: controller.phase === "failed" ? "Thử lại" : "Mở lại trình duyệt"
            pressedAction: () => controller.phase === "failed" ? controller.retry() : controller.reopenBrowser()
        }

        VeskaButton {
            objectName: "desktopSsoCancel"
            visible: controller.phase === "waiting" || controller.phase === "failed"
            variant: VeskaButton.Text
            Layout.fillWidth: true
            text: "Hủy"
            pressedAction: () => controller.cancel()
        }

        Item { Layout.fillHeight: true }
    }
}
