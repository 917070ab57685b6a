import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile's last block: the account and server facts, with a way
// to the session management screen.
Rectangle {
    id: card
    objectName: "matrixServerCard"

    property alias displayName: facts.displayName
    property alias userId: facts.userId
    property alias loaded: facts.loaded
    property alias languageCode: facts.languageCode

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.color: Qt.rgba(Theme.border.r, Theme.border.g, Theme.border.b, 0.6)

    MatrixAccountFacts {
        id: facts
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon {
                width: 20
                height: 20
                name: "dns"
                color: Theme.primary
            }
            Text {
                objectName: "matrixServerCardTitle"
                Layout.fillWidth: true
                text: facts.texts.cardTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            VeskaButton {
                objectName: "matrixServerCardManage"
                variant: VeskaButton.Text
                iconName: "devices"
                text: facts.texts.manageDevices
                pressedAction: () => AppRouter.push("/security/session-management")
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        MatrixAccountRows {
            Layout.fillWidth: true
            facts: facts
        }
    }
}
