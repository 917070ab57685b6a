import QtQuick

// Holds a menu, sheet or dialog that is made on its first use rather than
// with its screen: most screens never open most of theirs, and each one made
// up front costs start-up time and memory. Once made, it stays.
Loader {
    active: false

    // The held object, made now if it was not yet.
    function get() {
        active = true
        return item
    }
}
