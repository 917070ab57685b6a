import QtQuick
import Tessaly.App
import Tessaly.Profile

// The wall's bio and work status editors and its AI assists. The wall
// calls these functions; their dialogs open over the host page, which
// shows their snack bars.
Item {
    id: actions

    // The wall's controller, or anything with the same names.
    property var wall
    // The wall page: parent of the dialogs, where the snack bars show.
    property Item host
    readonly property WallAiController controller: assists

    function open(name, properties) {
        const component = Qt.createComponent("qrc:/qt/qml/Tessaly/Profile/wall/ai/" + name + ".qml")
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const props = properties || {}
        props.controller = assists
        const dialog = component.createObject(actions.host, props)
        if (dialog)
            dialog.open()
        return dialog
    }

    function editBioDialog() {
        const editor = open("BioEditorDialog", {initialBio: actions.wall ? actions.wall.bio : ""})
        if (editor)
            editor.aiRequested.connect(() => actions.showAiBioDialog())
    }
    function showAiBioDialog() { open("AiBioDialog") }
    function showAiWorkStatusDialog() {
        open("WorkStatusDialog", {currentStatus: actions.wall ? actions.wall.workStatus : ""})
    }
    function showAiProfileSummaryDialog(displayName, identity, bio, sharedGroupCount, postCount, recentPostTexts,
                                        workStatus) {
        open("ProfileSummaryDialog", {input: {
            displayName: displayName,
            identity: identity,
            bio: bio,
            sharedGroupCount: sharedGroupCount,
            postCount: postCount,
            recentPostTexts: recentPostTexts,
            workStatus: workStatus
        }})
    }

    WallAiController {
        id: assists
        wall: actions.wall
        host: actions.host
        primaryColor: Theme.primary
        onLocalBioChanged: bio => actions.wall.setLocalBio(bio)
        onLocalWorkStatusChanged: status => actions.wall.setLocalWorkStatus(status)
        onRoomOpenRequested: path => AppRouter.push(path)
    }
}
