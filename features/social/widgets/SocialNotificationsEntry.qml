import QtQuick
import QtQuick.Controls
import Tessaly.App

// The feed's bell: below 760 px the notifications page, from 760 px their
// panel under the bell, from the notifications module found by name.
QtObject {
    id: entry

    function openOrNavigate(button) {
        const window = button ? button.Window.window : null
        if (!window || window.width < 760) {
            AppRouter.push("/notifications/social")
            return
        }
        const view = AppRouter.builtScreenUrl("SocialNotificationsPopover")
        const component = view.length > 0 ? Qt.createComponent(view) : null
        const popover = component && component.status === Component.Ready
            ? component.createObject(window.contentItem, {button: button}) : null
        if (popover)
            popover.open()
        else
            AppRouter.push("/notifications/social")
    }
}
