import QtQuick
import QtQuick.Layouts
import Tessaly.App

// One registration decision: its message, and for a refusal the error look
// with the line that sends the user to the administrator.
Rectangle {
    id: card

    property bool disabled: false
    property string message

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: disabled ? Theme.error : Theme.surface
    border.width: disabled ? 0 : 1
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        Text {
            objectName: "decisionMessage"
            Layout.fillWidth: true
            text: card.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: card.disabled ? Theme.onError : Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "decisionContactAdmin"
            visible: card.disabled
            Layout.fillWidth: true
            text: "Liên hệ Quản trị hệ thống để được cấp tài khoản."
            wrapMode: Text.Wrap
            color: Theme.onError
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
