import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A button filled with one colour as given, labelled in white unless told
// otherwise. The style's panel lightens and fades a button's colour, which
// leaves a white label unreadable on it.
Button {
    id: control

    property color fill: Theme.primary

    palette.buttonText: Theme.onPrimary

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 28
        radius: 4
        color: control.down ? Qt.darker(control.fill, 1.15) : control.hovered ? Qt.darker(control.fill, 1.06) : control.fill
        opacity: control.enabled ? 1 : 0.5
    }

    LiteralLabel { control: control }
}
