import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A tappable row of a settings card, drawn on the card's own colour.
ItemDelegate {
    id: row

    Layout.fillWidth: true
    padding: 14
    background: Rectangle {
        color: row.down ? Qt.alpha(Theme.primary, 0.10)
               : row.hovered && row.enabled ? Qt.alpha(Theme.textPrimary, 0.04) : "transparent"
    }
}
