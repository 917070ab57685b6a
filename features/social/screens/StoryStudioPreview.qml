import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The studio's middle: the coloured card with its swatches, the chosen
// media with its remove button, or the buttons that choose media.
ColumnLayout {
    id: preview

    required property StoryStudioController controller
    required property var texts

    spacing: 10

    StoryGradientFill {
        objectName: "studioTextCard"
        visible: preview.controller.textStory
        Layout.fillWidth: true
        implicitHeight: 210
        radius: 16
        preset: preview.controller.gradientIndex
        Text {
            objectName: "studioTextCardText"
            anchors.fill: parent
            anchors.margins: 20
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            textFormat: Text.PlainText
            readonly property string trimmed: preview.controller.caption.trim()
            text: trimmed.length > 0 ? trimmed : preview.texts.studioPreviewEmpty
            font.family: Theme.fontFamily
            font.pixelSize: trimmed.length > 0 ? 20 : 14
            font.bold: true
            color: "white"
        }
    }
    Row {
        visible: preview.controller.textStory
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        Repeater {
            model: 6
            StoryGradientFill {
                required property int index
                objectName: "studioSwatch" + index
                width: 36
                height: 36
                radius: 18
                preset: index
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: "transparent"
                    visible: preview.controller.gradientIndex === parent.index
                    border.width: 3
                    border.color: "white"
                }
                VeskaIcon {
                    anchors.centerIn: parent
                    visible: preview.controller.gradientIndex === parent.index
                    width: 18
                    height: 18
                    name: "check"
                    color: "white"
                }
                TapHandler { onTapped: preview.controller.gradientIndex = parent.index }
            }
        }
    }

    Rectangle {
        objectName: "studioMediaPreview"
        visible: !preview.controller.textStory && preview.controller.hasMedia
        Layout.fillWidth: true
        implicitHeight: 220
        radius: 16
        clip: true
        color: "#0F172A"
        Image {
            objectName: "studioPicture"
            anchors.fill: parent
            visible: !preview.controller.isVideo
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            source: visible ? preview.controller.previewSource : ""
        }
        Loader {
            anchors.fill: parent
            active: parent.visible && preview.controller.isVideo
            // The user's own picked file: it may play from disk.
            sourceComponent: SocialVideoPlayerWidget {
                objectName: "studioVideo"
                url: preview.controller.previewSource
                localPreview: true
                autoplay: true
                showsControls: true
            }
        }
        RoundButton {
            objectName: "studioRemoveMedia"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 32
            height: 32
            onClicked: preview.controller.removeMedia()
            contentItem: VeskaIcon { name: "close"; color: "white" }
            background: Rectangle { radius: 16; color: "#99000000" }
        }
    }

    RowLayout {
        visible: !preview.controller.textStory && !preview.controller.hasMedia
        Layout.fillWidth: true
        spacing: 8
        AppButton {
            objectName: "studioPickPhoto"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: preview.texts.studioPickPhoto
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/image.svg"
            onClicked: preview.controller.pickPhoto()
        }
        AppButton {
            objectName: "studioPickVideo"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: preview.texts.studioPickVideo
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/movie.svg"
            onClicked: preview.controller.pickVideo()
        }
        RoundButton {
            id: camera
            objectName: "studioCamera"
            onClicked: preview.controller.takePhoto()
            contentItem: VeskaIcon { name: "photo_camera"; color: Theme.primary }
            HoverTip { shown: camera.hovered; text: preview.texts.studioCamera }
        }
    }
}
