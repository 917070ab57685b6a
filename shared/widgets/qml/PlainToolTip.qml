import QtQuick
import QtQuick.Controls

// Qt's styles draw a tooltip as automatic rich text; a tip that holds a peer's
// name is drawn as the plain text it is.
ToolTip {
    Component.onCompleted: contentItem.textFormat = Text.PlainText
}
