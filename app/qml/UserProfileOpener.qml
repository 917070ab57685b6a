import QtQuick
import Tessaly.App

// Opens another user's profile through the screen of that name, found as
// routes find screens, so that the features showing people need not link
// the one that holds the profile; says it is not available until it is.
Item {
    id: opener
    objectName: "userProfileOpener"

    // Where it opens from: the item whose window and navigator it uses.
    property Item context: parent
    property var presenter: null

    // parameters: userId, and optionally displayName, avatarUrl and roomId.
    function open(parameters) {
        if (!opener.presenter) {
            const url = AppRouter.builtScreenUrl("UserProfilePresenter")
            const component = url !== "" ? Qt.createComponent(url) : null
            opener.presenter = component && component.status === Component.Ready ? component.createObject(opener) : null
        }
        if (opener.presenter)
            opener.presenter.show(opener.context, parameters)
        else
            unavailable.present("UserProfileModal", parameters)
    }

    ScreenUnavailableDialog {
        id: unavailable
    }
}
