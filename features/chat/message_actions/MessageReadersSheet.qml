import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// Who read the message and when, following new receipts while open.
ChatBottomSheet {
    id: sheet
    objectName: "readReceiptsSheet"

    required property MessageActionsController controller
    property string sentAt
    property string preview
    property int countAtOpen: 0

    onAboutToShow: countAtOpen = controller.receipts.readers.length
    title: "Xác nhận đọc (" + controller.receipts.readers.length + ")"
    subtitle: "Gửi lúc " + sentAt
    height: parent ? parent.height * (countAtOpen < 6 ? 0.5 : 0.65) : 360

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 36
            radius: 8
            color: Theme.isDark ? "#0F172A" : "#F1F5F9"
            Text {
                objectName: "readReceiptsPreview"
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                text: "💬 " + (sheet.preview !== "" ? sheet.preview.replace(/\n/g, " ") : "[Tệp đính kèm]")
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: Theme.textPrimary
            }
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Thời điểm receipt công khai đã biết, không phải lần xem đầu. Receipt ở tin sau chỉ xác nhận đã đọc tới đó khi biết vị trí cả hai tin."
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
        Text {
            objectName: "readReceiptsNone"
            visible: sheet.controller.receipts.readers.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 24
            horizontalAlignment: Text.AlignHCenter
            text: "Chưa có người xem"
            color: Theme.textSecondary
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sheet.controller.receipts.readers
            delegate: ChatItemDelegate {
                id: reader
                required property var modelData
                required property int index
                objectName: "readReceiptRow_" + index
                width: ListView.view.width
                contentItem: RowLayout {
                    spacing: 10
                    VeskaAvatar { size: 42; avatarUrl: reader.modelData.avatarUrl; name: reader.modelData.displayName }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: reader.modelData.displayName
                            textFormat: Text.PlainText
                            font.bold: true
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                        }
                        Text {
                            visible: reader.modelData.showsUserId
                            Layout.fillWidth: true
                            text: reader.modelData.userId
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                    }
                    ColumnLayout {
                        spacing: 2
                        Text { text: reader.modelData.timeLabel; textFormat: Text.PlainText; font: Theme.bodySmall; color: Theme.textSecondary }
                        Text { Layout.alignment: Qt.AlignRight; text: "✓✓ Đã xem"; color: "#16A34A"; font: Theme.bodySmall }
                    }
                }
            }
        }
    }
}
