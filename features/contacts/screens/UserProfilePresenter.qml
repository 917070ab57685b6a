import QtQuick
import Tessaly.Widgets

// How the app opens another user's profile: a dialog when the window is at
// least 1,024 wide, else a page on the app's navigator. What no navigator
// holds (a popup over the window) gets the dialog too: a page would open
// beneath it.
QtObject {
    id: presenter

    // context: the item it is opened from; parameters: userId and the
    // optional displayName, avatarUrl and roomId. The dialog or page, or null.
    function show(context, parameters) {
        if (!context || !parameters || !parameters.userId)
            return null
        const window = context.Window.window
        const properties = {
            userId: parameters.userId,
            displayName: parameters.displayName || "",
            avatarUrl: parameters.avatarUrl || "",
            roomId: parameters.roomId || ""
        }
        const navigator = RootNavigator.of(context)
        if (window && (window.width >= 1024 || !navigator)) {
            properties.context = context
            const dialog = dialogComponent.createObject(window.contentItem, properties)
            if (dialog)
                dialog.open()
            return dialog
        }
        return navigator ? RootNavigator.push(navigator, Qt.resolvedUrl("UserProfilePage.qml"), properties) : null
    }

    readonly property Component dialogComponent: Component {
        UserProfileDialog {}
    }
}
