import QtQuick

// The face data agreement, shown full screen before face tagging is enabled
// or its consent renewed; it answers once, true only through its accept
// button.
Item {
    id: page
    objectName: "faceConsentPage"

    property bool renewal: false

    signal answered(bool agreed)

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
}
