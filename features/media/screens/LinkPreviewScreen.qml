import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// How a shared link will look: a fixed sample article around the given address.
Rectangle {
    id: screen
    objectName: "linkPreviewScreen"
    color: Theme.background

    // The link's address from the route; a sample article's when absent.
    property string url
    readonly property string shownUrl: url.length > 0 ? url : "https://tin-tuc.orvex.example/article/12345"

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Xem trước liên kết"

        ToolButton {
            objectName: "linkPreviewOpen"
            contentItem: VeskaIcon { name: "open_in_browser"; color: bar.titleColor }
        }
        ToolButton {
            objectName: "linkPreviewShare"
            contentItem: VeskaIcon { name: "share"; color: bar.titleColor }
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.height
        clip: true

        // Phone-wide on a desktop window, so the picture and the text stay in proportion.
        Column {
            id: body
            width: Math.min(parent.width, 720)
            x: (parent.width - width) / 2
            spacing: 12
            bottomPadding: 24

            Image {
                objectName: "linkPreviewPicture"
                width: parent.width
                height: width * 9 / 16
                source: "qrc:/qt/qml/Tessaly/Media/samples/article.jpg"
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 12

                Row {
                    spacing: 8
                    Rectangle {
                        width: 24
                        height: 24
                        radius: 6
                        color: Theme.isDark ? "#334155" : "#E2E8F0"
                        VeskaIcon {
                            anchors.centerIn: parent
                            name: "language"
                            width: 16; height: 16
                            color: Theme.textSecondary
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "tin-tuc.orvex.example"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }

                Text {
                    objectName: "linkPreviewTitle"
                    width: parent.width
                    text: "Tiêu đề bài viết trên website rất hấp dẫn"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }

                Text {
                    width: parent.width
                    text: "Đây là mô tả ngắn gọn về nội dung của bài viết. Mô tả này giúp người đọc hiểu được bài viết nói về điều gì trước khi click vào xem chi tiết."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    lineHeight: 1.3
                }

                Rectangle {
                    width: parent.width
                    height: 48
                    radius: 10
                    color: Theme.isDark ? "#1E293B" : "#F1F5F9"
                    border.color: Theme.border

                    VeskaIcon {
                        id: linkIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "link"
                        width: 20; height: 20
                        color: Theme.primary
                    }
                    Text {
                        objectName: "linkPreviewUrl"
                        anchors.left: linkIcon.right
                        anchors.leftMargin: 8
                        anchors.right: copyButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.shownUrl
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    ToolButton {
                        id: copyButton
                        objectName: "linkPreviewCopy"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: VeskaIcon { name: "copy"; width: 20; height: 20; color: Theme.textSecondary }
                    }
                }

                VeskaButton {
                    objectName: "linkPreviewOpenButton"
                    width: parent.width
                    text: "Mở liên kết"
                    // A preview only: the link is not opened.
                    pressedAction: () => {}
                }
            }
        }
    }
}
