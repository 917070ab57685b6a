import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Where the composer's video comes from: the library or the camera. A row
// closes the sheet, then asks for its source.
Popup {
    id: sheet
    objectName: "postVideoSheet"

    required property var texts

    signal libraryChosen()
    signal cameraChosen()

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: parent ? Math.min(parent.width, 560) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.surface
        radius: 20
        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 20
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 8
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
        }
        Repeater {
            model: [
                {name: "videoLibrary", icon: "movie", title: sheet.texts.videoFromLibrary, hint: sheet.texts.videoFromLibraryHint},
                {name: "videoCamera", icon: "videocam", title: sheet.texts.videoRecord, hint: sheet.texts.videoRecordHint}
            ]
            ItemDelegate {
                required property var modelData
                required property int index
                objectName: modelData.name
                Layout.fillWidth: true
                Layout.bottomMargin: index === 1 ? 12 : 0
                contentItem: RowLayout {
                    spacing: 14
                    VeskaIcon { name: modelData.icon; color: Theme.primary; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.hint
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
                onClicked: {
                    sheet.close()
                    if (index === 0)
                        sheet.libraryChosen()
                    else
                        sheet.cameraChosen()
                }
            }
        }
    }
}
