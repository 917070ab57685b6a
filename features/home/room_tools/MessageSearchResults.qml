import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home

// The messages that match a search text, in all rooms or in one room, with
// older pages of one room on request. A tap hands the hit to the owner.
Item {
    id: results
    objectName: "messageSearchResults"

    property string query
    // Empty: all rooms.
    property string roomId
    property int limit: 30

    signal result(var hit)

    MessageSearchResultsController {
        id: controller
        objectName: "messageSearchResultsController"
        query: results.query
        roomId: results.roomId
        limit: results.limit
        dark: Theme.isDark
        onResult: hit => results.result(hit)
    }

    Text {
        objectName: "messageSearchHint"
        visible: !controller.hasQuery
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textSecondary
        font: Theme.bodyMedium
        text: "Nhập ít nhất 2 ký tự để tìm tin nhắn"
    }

    ListView {
        id: list
        objectName: "messageSearchList"
        visible: controller.hasQuery
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 8
        clip: true
        model: controller.rows

        header: Column {
            width: list.width
            spacing: 4

            Text {
                objectName: "messageSearchHeading"
                visible: results.roomId === ""
                leftPadding: 16
                text: "Tin nhắn"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            ProgressBar {
                objectName: "messageSearchProgress"
                visible: controller.loading
                indeterminate: true
                width: parent.width
                height: 2
            }
            Column {
                objectName: "messageSearchFailure"
                visible: controller.failed
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    wrapMode: Text.WordWrap
                    color: Theme.error
                    font: Theme.bodyMedium
                    text: "Không thể tìm tin nhắn. Vui lòng thử lại."
                }
                Button {
                    objectName: "messageSearchRetry"
                    x: 16
                    text: "Thử lại"
                    onClicked: controller.retry()
                }
            }
            Text {
                objectName: "messageSearchNoMatch"
                visible: controller.showsNoMatch
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                wrapMode: Text.WordWrap
                color: Theme.textSecondary
                font: Theme.bodyMedium
                text: "Không tìm thấy tin nhắn phù hợp"
            }
        }

        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: modelData.key
            width: list.width
            onClicked: controller.open(index)
            background: Rectangle {
                color: row.down || row.hovered ? Qt.alpha(Theme.textPrimary, 0.08) : "transparent"
            }
            contentItem: Item {
                implicitHeight: Math.max(hitText.implicitHeight, 36)
                Column {
                    id: hitText
                    anchors.left: parent.left
                    anchors.right: hitTime.left
                    anchors.rightMargin: 8
                    spacing: 2
                    Text {
                        objectName: "messageSearchRowTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font: Theme.titleSmall
                        text: row.modelData.title
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "messageSearchRowSnippet"
                        width: parent.width
                        textFormat: Text.RichText // sanitised: the controller escapes the snippet
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                        text: row.modelData.snippet
                    }
                }
                Text {
                    id: hitTime
                    objectName: "messageSearchRowTime"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    color: Theme.textTertiary
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    text: row.modelData.time
                    textFormat: Text.PlainText
                }
            }
        }

        footer: Column {
            width: list.width
            spacing: 4
            Text {
                objectName: "messageSearchPartial"
                visible: controller.partial
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                wrapMode: Text.WordWrap
                color: Theme.textTertiary
                font: Theme.labelSmall
                text: "Kết quả có thể chưa đầy đủ: chỉ tìm trong dữ liệu trên thiết bị."
            }
            Button {
                objectName: "messageSearchOlder"
                visible: controller.showsOlder
                enabled: !controller.loading
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Tìm tin cũ hơn"
                onClicked: controller.searchOlder()
            }
        }
    }
}
