import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The post editor, as the route's page (an app bar and the content on a
// card) or inside the dialog of EditPostDialog (its own header); both show
// "Không tìm thấy bài viết để chỉnh sửa" while the feed lacks the post.
Rectangle {
    id: screen
    objectName: "editPostScreen"

    property string postId
    property bool isDialog: false
    // Where the results are said: the page itself, or the dialog's opener.
    property Item messageContext: screen

    readonly property EditPostController controller: editor
    readonly property var texts: labels.texts

    signal closeRequested()

    function focusText() { content.field.forceActiveFocus() }

    color: isDialog ? "transparent" : Theme.background
    // What the dialog needs to show everything without scrolling.
    implicitHeight: editor.found ? scroller.y + scroller.contentHeight
                                 : bar.height + 64 + notFound.implicitHeight

    PostEditorLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    EditPostController {
        id: editor
        postId: screen.postId
        languageCode: L10n.languageCode
        context: screen.messageContext
        onCloseRequested: screen.closeRequested()
        onToastRequested: (text, icon) => VeskaToast.show(screen, text, icon)
    }
    onCloseRequested: {
        if (!isDialog)
            AppRouter.pop()
    }
    Component.onCompleted: {
        if (!isDialog)
            focusText()
    }

    VeskaAppBar {
        id: bar
        visible: !screen.isDialog
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? implicitHeight : 0
        title: screen.texts.title
        EditPostSaveButton {
            objectName: "editPostPageSave"
            visible: editor.found
            text: screen.texts.save
            enabled: editor.canSave
            saving: editor.saving
            progressLabel: editor.progressLabel
            onClicked: editor.save()
        }
    }

    RowLayout {
        id: header
        visible: screen.isDialog && editor.found
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        height: visible ? 44 : 0
        spacing: 8
        ToolButton {
            objectName: "editPostClose"
            enabled: !editor.saving
            Accessible.name: screen.texts.close
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 20; height: 20 }
            onClicked: screen.closeRequested()
        }
        Text {
            objectName: "editPostTitle"
            Layout.fillWidth: true
            text: screen.texts.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        EditPostSaveButton {
            objectName: "editPostDialogSave"
            text: screen.texts.save
            enabled: editor.canSave
            saving: editor.saving
            progressLabel: editor.progressLabel
            onClicked: editor.save()
        }
    }

    Text {
        id: notFound
        objectName: "editPostNotFound"
        visible: !editor.found
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        text: screen.texts.notFound
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Flickable {
        id: scroller
        objectName: "editPostScroller"
        visible: editor.found
        anchors.top: screen.isDialog ? header.bottom : bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: card.height + 2 * card.y
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Rectangle {
            id: card
            readonly property real inner: Math.min(640, scroller.width - (screen.isDialog ? 32 : 48))
            x: (scroller.width - width) / 2
            y: screen.isDialog ? 4 : 12
            width: inner + (screen.isDialog ? 0 : 32)
            height: content.implicitHeight + (screen.isDialog ? 8 : 32)
            radius: 16
            color: screen.isDialog ? "transparent" : Theme.surface
            border.width: screen.isDialog ? 0 : 1
            border.color: Theme.border

            EditPostContent {
                id: content
                objectName: "editPostContent"
                x: (card.width - width) / 2
                y: screen.isDialog ? 0 : 16
                width: card.inner
                height: implicitHeight
                controller: editor
                texts: screen.texts
            }
        }
    }
}
