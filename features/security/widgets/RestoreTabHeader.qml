import QtQuick
import QtQuick.Layouts
import Tessaly.App

// The head of a restore tab: icon, title, description, the slow notice and
// the error of the last attempt.
ColumnLayout {
    id: header

    property string iconName
    property string title
    property string description
    property bool slow: false
    property string error

    Layout.fillWidth: true
    spacing: 10
    SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: header.iconName; size: 72 }
    SecurityHeading { title: true; font.pixelSize: 20; text: header.title }
    SecurityHeading { text: header.description }
    SecurityHeading {
        objectName: "restoreSlowNotice"
        visible: header.slow
        color: Theme.warning
        text: "Khôi phục đang mất nhiều thời gian hơn dự kiến. Thao tác vẫn đang chạy; vui lòng chờ, không thử lại lúc này."
    }
    Rectangle {
        Layout.fillWidth: true
        visible: header.error.length > 0
        implicitHeight: errorText.implicitHeight + 20
        radius: 8
        color: Qt.alpha(Theme.error, 0.08)
        Text {
            id: errorText
            objectName: "restoreError"
            anchors.fill: parent
            anchors.margins: 10
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.error
            text: header.error
            textFormat: Text.PlainText
        }
    }
}
