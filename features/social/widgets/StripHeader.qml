import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The title row of a strip with its small button on the right.
Item {
    id: header

    property string iconName
    property alias title: titleText.text
    property alias buttonText: button.text
    property string buttonIcon
    readonly property Item button: button
    signal buttonClicked()

    implicitHeight: 36

    VeskaIcon {
        id: icon
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        name: header.iconName
        color: Theme.primary
    }
    Text {
        id: titleText
        objectName: "stripTitle"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: button.left
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.Bold
    }
    Button {
        id: button
        objectName: "stripButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        font.family: Theme.fontFamily
        font.pixelSize: 12
        icon.source: header.buttonIcon === "" ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/" + header.buttonIcon + ".svg"
        onClicked: header.buttonClicked()
    }
}
