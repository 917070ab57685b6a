import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// The live preview: two chat bubbles over the chosen wallpaper in the
// chosen font, size, accent and corner radius.
Rectangle {
    id: card
    objectName: "appearancePreview"

    required property AppearanceSettingsController controller
    readonly property bool dark: Theme.isDark
    readonly property var fill: dark ? controller.currentWallpaperFill.dark : controller.currentWallpaperFill.light
    readonly property bool ownImage: controller.hasCustomWallpaper
    readonly property bool imageShown: ownImage && controller.customWallpaperSource !== ""
                                       && picture.status !== Image.Error
    readonly property real imageOpacity: Math.min(1, Math.max(0.05, controller.customWallpaperOpacity))
    readonly property color ownFill: dark ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.28)
                                   : controller.accentColorIndex === 0 ? "#C7DEFF"
                                   : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.20)
    readonly property color ownText: dark ? "white" : controller.accentColorIndex === 0 ? "#081C36" : Theme.primary

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 32
    radius: 18
    clip: true
    color: "transparent"

    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            visible: card.ownImage
            color: card.dark ? "#0F172A" : "#EBF1F7"
        }
        // The preset's fill, or in place of a picture that cannot be shown.
        Rectangle {
            objectName: "previewFill"
            anchors.fill: parent
            visible: !card.imageShown
            opacity: card.ownImage ? card.imageOpacity : 1
            gradient: Gradient {
                GradientStop { position: 0; color: card.fill.from }
                GradientStop { position: 1; color: card.fill.to }
            }
        }
        Image {
            id: picture
            objectName: "previewImage"
            anchors.fill: parent
            visible: card.imageShown
            source: card.ownImage ? card.controller.customWallpaperSource : ""
            fillMode: Image.PreserveAspectCrop
            opacity: card.imageOpacity
            asynchronous: true
        }
    }
    AppearanceBlurLayer {
        objectName: "previewBlur"
        anchors.fill: parent
        source: backdrop
        sigma: card.ownImage ? card.controller.customWallpaperBlur : 0
    }

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: chip.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: Qt.rgba(0, 0, 0, 0.55)
                RowLayout {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 6
                    VeskaIcon { Layout.preferredWidth: 14; Layout.preferredHeight: 14; name: "visibility"; color: "white" }
                    Text {
                        text: "XEM TRƯỚC TRỰC TIẾP"
                        color: "white"
                        font.pixelSize: 10
                        font.bold: true
                        font.letterSpacing: 0.6
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "previewFontLine"
                text: card.controller.fontLabel + " • " + card.controller.sizeLabel
                textFormat: Text.PlainText
                color: card.dark ? "#E2E8F0" : "#334155"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
            }
        }
        Rectangle {
            objectName: "previewIncoming"
            Layout.maximumWidth: 280
            Layout.preferredWidth: incoming.implicitWidth + 24
            implicitHeight: incoming.implicitHeight + 20
            radius: card.controller.bubbleRadius
            color: card.dark ? "#1E293B" : "white"
            ColumnLayout {
                id: incoming
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 4
                Text {
                    text: "Veska Assistant"
                    color: Theme.accentText
                    font.family: card.controller.appliedFontFamily
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    text: "Chào bạn! Đây là bản xem trước trực tiếp khi áp dụng font chữ, cỡ chữ và màu sắc bạn đã chọn."
                    wrapMode: Text.Wrap
                    color: card.dark ? "#F1F5F9" : "#0F172A"
                    font.family: card.controller.appliedFontFamily
                    font.pixelSize: Theme.bodyMedium.pixelSize
                }
            }
        }
        Rectangle {
            objectName: "previewOwn"
            Layout.alignment: Qt.AlignRight
            Layout.maximumWidth: 260
            Layout.preferredWidth: ownText.implicitWidth + 24
            implicitHeight: ownText.implicitHeight + 20
            radius: card.controller.bubbleRadius
            color: card.ownFill
            Text {
                id: ownText
                x: 12
                y: 10
                width: parent.width - 24
                text: "Tuyệt vời! Font chữ rất rõ nét và đẹp mắt."
                wrapMode: Text.Wrap
                color: card.ownText
                font.family: card.controller.appliedFontFamily
                font.pixelSize: Theme.bodyMedium.pixelSize
            }
        }
    }
}
