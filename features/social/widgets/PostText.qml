import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// A post's text, whole, with its mentions and hashtags highlighted. A tap on
// a mention opens that person's social profile.
Item {
    id: root

    property string text
    property string postId

    signal mentionTapped(string userId)
    // Hashtags are only highlighted; nothing emits this yet.
    signal hashtagTapped(string tag)

    implicitHeight: text.length > 0 ? body.implicitHeight : 0

    function openUserProfile(userId) {
        const id = userId.trim()
        if (id === "")
            return
        root.mentionTapped(id)
        AppRouter.push("/user/" + encodeURIComponent(id))
    }

    PostTextState {
        id: textState
        text: root.text
        postId: root.postId
        dark: Theme.isDark
        primaryColor: Theme.primary
    }

    RichTextView {
        id: body
        objectName: "postTextBody"
        width: root.width
        content: textState.content
        onUserActivated: target => root.openUserProfile(textState.userIdForTap(target))
    }
}
