import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// What the user agreed to, how many templates and colleagues there are, and
// the sync, enrolment and withdrawal buttons.
Rectangle {
    id: card
    objectName: "faceStatusCard"

    property FaceTagSuggestionsController controller
    readonly property bool usable: controller.status === "active" || controller.status === "renewalDue"

    signal reenrollRequested()
    signal withdrawRequested()

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 8

        RowLayout {
            spacing: 8
            VeskaIcon { name: "verified_user"; color: "#22C55E"; implicitWidth: 22; implicitHeight: 22 }
            Text {
                objectName: "faceStatusTitle"
                Layout.fillWidth: true
                text: card.controller.statusTitle
                textFormat: Text.PlainText
                font.family: Theme.titleMedium.family
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.textPrimary
                wrapMode: Text.WordWrap
            }
        }
        Text {
            objectName: "faceConsentLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.controller.consentLine
            textFormat: Text.PlainText
            font: Theme.bodyMedium
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "faceCountsLine"
            Layout.fillWidth: true
            text: card.controller.countsLine
            textFormat: Text.PlainText
            font: Theme.bodyMedium
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
        }
        Rectangle {
            objectName: "faceNoTemplatesNotice"
            Layout.fillWidth: true
            visible: !card.controller.hasTemplates
            implicitHeight: notice.implicitHeight + 16
            radius: 8
            color: Qt.rgba(0.96, 0.62, 0.04, 0.12)
            border.color: Qt.rgba(0.96, 0.62, 0.04, 0.5)
            Text {
                id: notice
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                text: "💡 Tài khoản của bạn đã ký thỏa thuận trên hệ thống. Để bảo vệ an toàn sinh trắc học, mẫu vector không tự động sao chép sang thiết bị mới. Vui lòng bấm \"Đăng ký mẫu trên thiết bị này\" bên dưới để sử dụng."
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: "#B45309"
                wrapMode: Text.WordWrap
            }
        }
        Text {
            objectName: "faceLastSync"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.controller.lastSyncLine
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.textSecondary
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8

            VeskaButton {
                objectName: "faceSync"
                variant: VeskaButton.Outline
                implicitHeight: 40
                iconName: "sync"
                text: "Đồng bộ"
                pressedAction: !card.controller.busy && card.usable ? () => card.controller.sync() : null
            }
            VeskaButton {
                objectName: "faceEnroll"
                variant: card.controller.hasTemplates ? VeskaButton.Outline : VeskaButton.Primary
                implicitHeight: 40
                iconName: "face"
                text: card.controller.hasTemplates ? "Đăng ký lại mẫu" : "Đăng ký mẫu trên thiết bị này"
                pressedAction: !card.controller.busy && card.usable ? () => card.reenrollRequested() : null
            }
            VeskaButton {
                id: withdrawButton
                objectName: "face-withdraw"
                variant: VeskaButton.Text
                implicitHeight: 40
                text: "Rút lại đồng ý và xoá dữ liệu khuôn mặt"
                pressedAction: !card.controller.busy ? () => card.withdrawRequested() : null
                contentItem: Row {
                    spacing: 8
                    VeskaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "delete_forever"
                        color: "#EF4444"
                        opacity: withdrawButton.enabled ? 1 : 0.4
                        implicitWidth: 20
                        implicitHeight: 20
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: withdrawButton.text
                        textFormat: Text.PlainText
                        font: withdrawButton.font
                        color: "#EF4444"
                        opacity: withdrawButton.enabled ? 1 : 0.4
                    }
                }
            }
        }
    }
}
