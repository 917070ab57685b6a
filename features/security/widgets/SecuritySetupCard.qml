import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A flat card that leads to the next step: icon, title, description, arrow.
Rectangle {
    id: card

    property string iconName
    property string title
    property string description
    signal activated()

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 32
    radius: 16
    color: area.containsMouse ? Qt.alpha(Theme.primary, 0.04) : Theme.surface
    border.color: Theme.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14
        Rectangle {
            implicitWidth: 48
            implicitHeight: 48
            radius: 12
            color: Qt.alpha(Theme.primary, 0.1)
            VeskaIcon {
                anchors.centerIn: parent
                implicitWidth: 24
                implicitHeight: 24
                name: card.iconName
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: card.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.textSecondary
            }
        }
        VeskaIcon {
            implicitWidth: 18
            implicitHeight: 18
            name: "chevron_right"
            color: Theme.textSecondary
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}
