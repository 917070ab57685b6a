import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A centred card in place of a post: a spinner or an icon, a title, a hint
// and, when given, one action.
Rectangle {
    id: card

    property bool busy: false
    property string iconName
    property string title
    property string hint
    property string actionText

    signal actionTriggered()

    implicitHeight: content.implicitHeight + 48
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        BusyIndicator {
            visible: card.busy
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }
        VeskaIcon {
            visible: !card.busy && card.iconName !== ""
            Layout.alignment: Qt.AlignHCenter
            name: card.iconName
            color: Theme.textSecondary
            width: 48
            height: 48
        }
        Text {
            objectName: "stateCardTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "stateCardHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.hint
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Button {
            objectName: "stateCardAction"
            visible: card.actionText !== ""
            Layout.alignment: Qt.AlignHCenter
            flat: true
            leftPadding: 18
            rightPadding: 18
            topPadding: 10
            bottomPadding: 10
            contentItem: RowLayout {
                spacing: 6
                VeskaIcon { name: "sync"; color: Theme.primary; width: 18; height: 18 }
                Text {
                    text: card.actionText
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle { radius: 18; color: Qt.alpha(Theme.primary, 0.12) }
            onClicked: card.actionTriggered()
        }
    }
}
