import QtQuick
import Qt5Compat.GraphicalEffects

// A custom wallpaper blurred by a sigma. A file of its own, loaded by
// address: the effects module then loads with the first blurred wallpaper
// instead of with every screen that may show one.
GaussianBlur {
    property real sigma: 0
    readonly property int reach: Math.ceil(sigma * 3)

    deviation: sigma
    radius: reach
    samples: reach * 2 + 1
}
