import QtQuick
import Tessaly.App

// The chat's background: the custom picture over the base colour, blurred
// when asked, else the wallpaper preset's gradient or colour.
Item {
    id: background
    objectName: "chatBackground"
    // customSource, customOpacity, customBlur (a sigma) and the preset's
    // colours, from the controller.
    property var settings: ({})
    property bool dark: Theme.isDark
    readonly property color baseColour: dark ? "#0F172A" : "#EBF1F7"
    readonly property bool custom: !!settings.customSource
    readonly property real blurSigma: custom && settings.customBlur > 0 ? settings.customBlur : 0
    readonly property var presetFrom: dark ? settings.darkFrom : settings.lightFrom
    readonly property var presetTo: dark ? settings.darkTo : settings.lightTo
    readonly property var presetColour: dark ? settings.darkColor : settings.lightColor

    Item {
        id: customLayer
        anchors.fill: parent
        visible: background.custom && background.blurSigma === 0
        Rectangle {
            anchors.fill: parent
            color: background.baseColour
        }
        Image {
            objectName: "customWallpaper"
            anchors.fill: parent
            source: background.custom ? background.settings.customSource : ""
            fillMode: Image.PreserveAspectCrop
            opacity: background.settings.customOpacity || 0.05
            asynchronous: true
        }
    }
    Loader {
        objectName: "wallpaperBlur"
        anchors.fill: parent
        active: background.blurSigma > 0
        source: "qrc:/qt/qml/Tessaly/Widgets/qml/WallpaperBlur.qml"
        onLoaded: {
            item.source = customLayer
            item.sigma = Qt.binding(() => background.blurSigma)
        }
    }
    Rectangle {
        objectName: "presetWallpaper"
        anchors.fill: parent
        visible: !background.custom && (background.presetFrom !== undefined || background.presetColour !== undefined)
        color: background.presetColour !== undefined ? background.presetColour : "transparent"
        gradient: background.presetFrom !== undefined ? presetGradient : null
        Gradient {
            id: presetGradient
            GradientStop { position: 0; color: background.presetFrom !== undefined ? background.presetFrom : "transparent" }
            GradientStop { position: 1; color: background.presetTo !== undefined ? background.presetTo : "transparent" }
        }
    }
}
