import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// An icon button of the wall's bar, with its tip.
ToolButton {
    id: button

    property string iconName
    property string tip
    property color iconColor: Theme.textPrimary

    implicitWidth: 40
    implicitHeight: 40
    contentItem: VeskaIcon {
        name: button.iconName
        color: button.enabled ? button.iconColor : Theme.textSecondary
        width: 22
        height: 22
    }
    HoverTip {
        text: button.tip
        shown: button.hovered
        delay: 400
    }
}
