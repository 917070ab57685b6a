import QtQuick
import QtQuick.Controls
import Tessaly.App

// A row or cell of the chat sheets, menus and dialogs: the theme's text, and a
// light tint only while hovered or pressed.
ItemDelegate {
    id: delegate
    palette.text: Theme.textPrimary
    palette.windowText: Theme.textPrimary
    font.family: Theme.fontFamily
    background: Rectangle {
        radius: 8
        color: delegate.down || delegate.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                                                 : "transparent"
    }
}
