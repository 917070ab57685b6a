import QtQuick
import Tessaly.Home

// Opens the account switcher for the views of features below the frame,
// which load this by its address.
QtObject {
    function show(context) {
        return AccountSwitcherSheet.show(context)
    }
}
