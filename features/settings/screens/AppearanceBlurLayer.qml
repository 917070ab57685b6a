import QtQuick

// A picture blurred by a sigma, drawn over the place of its source, which
// it then hides. The software renderer draws no shader effects: there the
// source stays as it is, sharp rather than gone.
Item {
    id: layer

    property Item source
    property real sigma: 0
    readonly property bool blurring: sigma > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffectSource {
        id: texture
        anchors.fill: parent
        sourceItem: layer.blurring ? layer.source : null
        hideSource: true
        visible: false
    }
    Loader {
        anchors.fill: parent
        active: layer.blurring
        source: "qrc:/qt/qml/Tessaly/Widgets/qml/WallpaperBlur.qml"
        onLoaded: {
            item.source = texture
            item.sigma = Qt.binding(() => layer.sigma)
        }
    }
}
