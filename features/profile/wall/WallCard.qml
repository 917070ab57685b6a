import QtQuick
import Tessaly.App

// A rounded card of the wide posts tab, its content padded 16 px.
Rectangle {
    id: card

    default property alias content: column.data
    property real padding: 16

    implicitHeight: column.implicitHeight + 2 * padding
    radius: 16
    color: Theme.isDark ? "#1E293B" : "white"
    border.color: Theme.border

    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 10
    }
}
