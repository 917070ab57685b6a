import QtQuick

// A control of the active call: the large kind (56 points, black on white
// while active) or the small one (44 points, blue on a blue tint while active).
CallRoundButton {
    id: control

    property bool active: false
    property bool small: false

    diameter: small ? 44 : 56
    iconSize: small ? 20 : 24
    labelSize: small ? 11 : 12
    fill: small ? (active ? Qt.rgba(0.23, 0.51, 0.96, 0.25) : Qt.rgba(1, 1, 1, 0.12))
                : (active ? "white" : Qt.rgba(1, 1, 1, 0.2))
    iconColor: small ? (active ? "#3B82F6" : "white") : (active ? "black" : "white")
}
