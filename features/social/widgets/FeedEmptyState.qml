import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// No post under the chosen filter: the invitation to write the first one.
Column {
    id: empty

    signal writeRequested()

    spacing: 14
    topPadding: 40
    bottomPadding: 24

    VeskaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        name: "dynamic_feed_outline"
        color: Theme.textTertiary
    }
    Text {
        objectName: "feedEmptyText"
        width: empty.width
        horizontalAlignment: Text.AlignHCenter
        text: "Chưa có bài viết nào trong mục này"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
    Button {
        objectName: "feedEmptyWrite"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Đăng bài viết đầu tiên"
        highlighted: true
        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/edit.svg"
        font.family: Theme.fontFamily
        onClicked: empty.writeRequested()
    }
}
