import QtQuick
import Tessaly.Widgets

// Shows its content and runs `action` once when it is removed for good, so
// a dialog can release what it created for its fields.
Item {
    id: holder

    property var action: null

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    Component.onDestruction: {
        if (holder.action)
            holder.action()
    }
}
