import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer of a new post, in the dialog frame (isDialog, inside
// CreatePostDialog) or as the "/create-post" page: header, body and toolbar
// in one column at most 640 wide, over which files can be dropped. The
// controller holds the post; the dialogs and pickers it opens are here.
Rectangle {
    id: screen
    objectName: "createPostScreen"

    property string initialAction
    property string targetGroupRoomId
    property string targetGroupName
    property var initialFiles: []
    property var initialMentions: []
    property bool isDialog: false
    // Takes the success message: the screen that opened the dialog.
    property Item opener: null
    readonly property CreatePostController controller: composer
    readonly property var texts: labels.texts

    // Dialog frame: the dialog is to close.
    signal closeRequested()
    // Dialog frame: a full page goes over the composer, and comes back.
    signal leaving()
    signal returned()

    color: isDialog ? "transparent" : Theme.background
    implicitWidth: 640
    implicitHeight: column.implicitHeight

    function close() {
        if (isDialog)
            screen.closeRequested()
        else
            AppRouter.pop()
    }
    // A pop asked from outside the composer (the dialog's barrier, Escape).
    function outsideClose() {
        if (composer.mayCloseAtOnce())
            screen.close()
        else
            composer.requestClose()
    }
    function runAction(operation) {
        switch (operation) {
        case "photo": composer.pickPhotos(); break
        case "video": videoSheet.open(); break
        case "file": composer.pickDocuments(); break
        case "camera": composer.takePhoto(); break
        case "poll": pollBuilder.openFor(composer.poll); break
        case "event": eventBuilder.openFor(composer.event); break
        case "feeling": feelingPicker.open(); break
        case "location": locationDialog.openFor(composer.location); break
        case "tag": screen.showTagPicker(); break
        case "target": targetPicker.openFor(composer.targetRoomId); break
        }
    }
    function showTagPicker() {
        screen.leaving()
        AppRouter.pushForAnswer("/tag-users",
                                {initialSelectedUsers: composer.taggedUserIds, groupRoomId: composer.targetRoomId},
                                answer => {
                                    screen.returned()
                                    if (answer !== undefined && answer !== null)
                                        composer.setTaggedUsers(answer)
                                })
    }

    Component.onCompleted: {
        composer.start(targetGroupRoomId, targetGroupName, initialMentions, initialFiles)
        if (initialAction === "")
            body.focusField()
        else
            firstFrame.start()
    }
    // The initial action starts once the composer is shown.
    Timer {
        id: firstFrame
        interval: 0
        onTriggered: screen.runAction(composer.initialOperation(screen.initialAction))
    }

    CreatePostLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    CreatePostController {
        id: composer
        objectName: "createPostController"
        view: screen
        openerView: screen.opener
        successColor: Theme.primary
        languageCode: L10n.languageCode
        onCloseRequested: screen.close()
        onCloseConfirmationRequested: closeConfirmation.open()
        onToastRequested: (text, icon) => VeskaToast.show(screen, text, icon)
    }

    // Page frame: the bar above a card centred on the page.
    RowLayout {
        id: pageBar
        visible: !screen.isDialog
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? 56 : 0
        spacing: 4
        ToolButton {
            objectName: "createPostBack"
            Layout.leftMargin: 4
            Accessible.name: screen.texts.back
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: composer.requestClose()
        }
        Text {
            objectName: "createPostPageTitle"
            Layout.fillWidth: true
            text: composer.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
        Item {
            id: pageSubmitSlot
            Layout.rightMargin: 12
            implicitWidth: submit.implicitWidth
            implicitHeight: submit.implicitHeight
        }
    }
    // One button, in the dialog's header or the page's bar.
    CreatePostSubmitButton {
        id: submit
        parent: screen.isDialog ? dialogSubmitSlot : pageSubmitSlot
        anchors.centerIn: parent
        controller: composer
        text: screen.texts.publish
    }

    Rectangle {
        id: card
        objectName: "createPostCard"
        anchors.top: screen.isDialog ? parent.top : pageBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: screen.isDialog ? 0 : 12
        width: Math.min(640, parent.width - (screen.isDialog ? 0 : 24))
        height: screen.isDialog ? parent.height : parent.height - pageBar.height - 24
        radius: 16
        color: screen.isDialog ? "transparent" : Theme.surface
        border.color: screen.isDialog ? "transparent" : Theme.border

        SocialPasteDropZone {
            id: dropZone
            anchors.fill: parent
            limitBytes: composer.uploadLimitBytes
            onFilesReceived: files => composer.receiveFiles(files, true)
            onFileRefused: text => VeskaToast.show(screen, text, "warning")

            ColumnLayout {
                id: column
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    objectName: "createPostDialogHeader"
                    visible: screen.isDialog
                    Layout.fillWidth: true
                    Layout.margins: 8
                    spacing: 4
                    ToolButton {
                        id: closeButton
                        objectName: "createPostClose"
                        hoverEnabled: true
                        Accessible.name: screen.texts.close
                        contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary }
                        HoverTip { shown: closeButton.hovered; text: screen.texts.close }
                        onClicked: composer.requestClose()
                    }
                    Text {
                        objectName: "createPostTitle"
                        Layout.fillWidth: true
                        text: composer.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                    }
                    Item {
                        id: dialogSubmitSlot
                        implicitWidth: submit.implicitWidth
                        implicitHeight: submit.implicitHeight
                    }
                }
                Rectangle {
                    visible: screen.isDialog
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.border
                }

                Flickable {
                    id: scroller
                    objectName: "createPostScroller"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: body.implicitHeight + 24
                    contentWidth: width
                    contentHeight: body.implicitHeight + 24
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    CreatePostBody {
                        id: body
                        x: 16
                        y: 12
                        width: scroller.width - 32
                        controller: composer
                        texts: screen.texts
                        pasteHandler: dropZone.handlePaste
                        onTargetRequested: screen.runAction("target")
                        onPollEditRequested: screen.runAction("poll")
                        onEventEditRequested: screen.runAction("event")
                    }
                }

                CreatePostToolbar {
                    Layout.fillWidth: true
                    controller: composer
                    texts: screen.texts
                    onActionRequested: operation => screen.runAction(operation)
                }
            }
        }
    }

    InlinePollBuilderDialog {
        id: pollBuilder
        onAttached: poll => composer.attachPoll(poll)
    }
    InlineEventBuilderDialog {
        id: eventBuilder
        onAttached: event => composer.attachEvent(event)
    }
    FeelingPickerDialog {
        id: feelingPicker
        onChosen: feeling => composer.setFeeling(feeling)
    }
    PostTargetPickerSheet {
        id: targetPicker
        onChosen: (roomId, name) => composer.setTarget(roomId, name)
    }
    PostLocationDialog {
        id: locationDialog
        texts: screen.texts
        onDone: location => composer.setLocation(location)
    }
    PostVideoSourceSheet {
        id: videoSheet
        texts: screen.texts
        onLibraryChosen: composer.pickVideo()
        onCameraChosen: composer.recordVideo()
    }
    PostVideoRecordingDialog {
        texts: screen.texts
        visible: composer.recording
        onStopRequested: composer.stopRecording()
    }
    PostCloseConfirmDialog {
        id: closeConfirmation
        texts: screen.texts
        onConfirmed: composer.confirmClose()
    }
}
