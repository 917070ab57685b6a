import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A numbered section of the data and consents page: its heading and subtitle over a card.
ColumnLayout {
    id: section

    property string title
    property string subtitle
    property string icon
    property string cardTitle
    property string cardText
    default property alias content: body.data

    Layout.fillWidth: true
    spacing: 6

    Text {
        Layout.fillWidth: true
        text: section.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Bold
    }
    Text {
        Layout.fillWidth: true
        text: section.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 6
        implicitHeight: card.implicitHeight + 32
        radius: 14
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: card
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                visible: section.cardTitle.length > 0
                spacing: 12
                VeskaIcon {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    Layout.alignment: Qt.AlignTop
                    name: section.icon
                    color: Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: section.cardTitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: section.cardText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                spacing: 10
            }
        }
    }
}
