import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A suggested first question of the empty assistant.
Rectangle {
    id: card

    required property string icon
    required property string label
    signal clicked()

    implicitHeight: 52
    radius: 12
    color: hover.hovered ? Theme.accentSurface : Theme.surface
    border.color: Theme.border

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        VeskaIcon { width: 20; height: 20; name: card.icon; color: Theme.primary }
        Text {
            objectName: "aiPromptLabel"
            Layout.fillWidth: true
            text: card.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
        VeskaIcon { width: 18; height: 18; name: "arrow_forward"; color: Theme.textSecondary }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: card.clicked() }
}
