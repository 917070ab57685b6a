import QtQuick
import Tessaly.App

// The Login and Register halves; the selected one is filled.
Rectangle {
    id: tabs

    property bool loginSelected: true

    signal selected(bool login)

    component Half: Rectangle {
        id: half

        property bool login
        readonly property bool current: login === tabs.loginSelected

        width: (tabs.width - 8) / 2
        height: tabs.height - 8
        radius: height / 2
        color: current ? Theme.primary : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }

        Text {
            anchors.centerIn: parent
            text: half.login ? L10n.login : L10n.registerAction
            textFormat: Text.PlainText
            color: half.current ? "white" : Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        TapHandler {
            onTapped: tabs.selected(half.login)
        }
    }

    implicitHeight: 48
    radius: 24
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    Row {
        anchors.fill: parent
        anchors.margins: 4
        Half {
            objectName: "loginTab"
            login: true
        }
        Half {
            objectName: "registerTab"
            login: false
        }
    }
}
