import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// What the share sheet shows of one post, as a sheet over a list or as the
// page of its route. Failures show inside; what a closing sheet says goes to
// `closedView`, which outlives it.
SnackBarHost {
    id: panel
    objectName: "sharePostPanel"

    property string postId
    property Item closedView: null
    readonly property alias controller: controller
    readonly property var texts: labels.texts
    // The post went, or a share finished: the host closes the sheet or the page.
    signal closeRequested()

    implicitHeight: controller.found ? body.implicitHeight : missing.implicitHeight

    SharePostLabels { id: labels; languageCode: L10n.languageCode }
    SharePostController {
        id: controller
        objectName: "sharePostController"
        view: panel
        closedView: panel.closedView
        postId: panel.postId
        languageCode: L10n.languageCode
        primaryColor: Theme.primary
        onCloseRequested: panel.closeRequested()
    }

    Text {
        id: missing
        objectName: "shareNotFound"
        visible: !controller.found
        anchors.centerIn: parent
        padding: 32
        text: panel.texts.notFound
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    ColumnLayout {
        id: body
        visible: controller.found
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 10
            VeskaIcon { name: "share"; color: Theme.primary; width: 22; height: 22 }
            Text {
                Layout.fillWidth: true
                text: panel.texts.title
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            RoundButton {
                objectName: "shareClose"
                implicitWidth: 36
                implicitHeight: 36
                flat: true
                contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary; width: 20; height: 20 }
                onClicked: panel.closeRequested()
                HoverTip { text: panel.texts.close; shown: parent.hovered; delay: 400 }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: entries.implicitHeight
            contentHeight: entries.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: entries
                width: scroller.width
                topPadding: 12
                bottomPadding: 12
                spacing: 8

                SharePostWallCard {
                    x: 16
                    width: parent.width - 32
                    controller: controller
                    texts: panel.texts
                }
                Text {
                    objectName: "shareRoomsHeading"
                    visible: controller.rooms.length > 0
                    x: 16
                    topPadding: 8
                    text: panel.texts.toRoom
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                ListView {
                    objectName: "shareRooms"
                    visible: controller.rooms.length > 0
                    x: 8
                    width: parent.width - 16
                    height: 84
                    orientation: ListView.Horizontal
                    spacing: 4
                    clip: true
                    model: controller.rooms
                    delegate: ShareRoomEntry {
                        required property var modelData
                        required property int index
                        objectName: "shareRoom_" + index
                        room: modelData
                        onChosen: controller.sendToRoom(modelData.roomId)
                    }
                }
                Rectangle { width: parent.width; height: 1; color: Theme.border }
                ShareActionRow {
                    objectName: "shareCopyLink"
                    width: parent.width
                    icon: "link"
                    title: panel.texts.copyLink
                    subtitle: controller.link
                    onChosen: controller.copyLink()
                }
                ShareActionRow {
                    objectName: "shareCopyContent"
                    width: parent.width
                    icon: "copy"
                    title: panel.texts.copyContent
                    onChosen: controller.copyContent()
                }
                ShareActionRow {
                    objectName: "shareExternal"
                    width: parent.width
                    icon: "share"
                    title: panel.texts.external
                    onChosen: controller.shareExternal()
                }
            }
        }
    }
}
