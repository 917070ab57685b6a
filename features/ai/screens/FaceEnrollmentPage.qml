import QtQuick

// One to five photos of the user turned into face templates on the device;
// it hands the templates back, or leaves without any.
Item {
    id: page
    objectName: "faceEnrollmentPage"

    signal enrolled(var templates)
    signal left()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
}
