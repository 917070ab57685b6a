import QtQuick
import Tessaly.Contacts

// A tab's sort menu over the tab's stored mode.
ContactSortMenu {
    id: menu
    currentMode: state.mode
    onModeChosen: mode => state.choose(mode)

    ContactSortState {
        id: state
        tab: menu.tab
    }
}
