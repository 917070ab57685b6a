import QtQuick
import Tessaly.Widgets

// A zoom-and-pan area around its content: pinch within the limits, drag
// while zoomed, double tap to zoom at a point and back, and optionally the
// mouse wheel in steps. The content fills the area before it is zoomed.
Item {
    id: area

    default property alias content: holder.data
    readonly property alias zoom: zoomState
    property real minimumScale: 0.8
    property real maximumScale: 5.0
    property bool wheelSteps: false
    // The wheel scales about the pointer within the limits instead.
    property bool wheelScales: false
    property bool doubleTapZooms: true

    // A single tap, in the area's coordinates.
    signal tapped(real x, real y)

    MediaZoomState {
        id: zoomState
        minimumScale: area.minimumScale
        maximumScale: area.maximumScale
    }

    Item {
        id: holder
        objectName: "mediaZoomContent"
        width: area.width
        height: area.height
        transform: Matrix4x4 {
            matrix: Qt.matrix4x4(zoomState.scale, 0, 0, zoomState.offsetX,
                                 0, zoomState.scale, 0, zoomState.offsetY,
                                 0, 0, 1, 0,
                                 0, 0, 0, 1)
        }
    }

    PinchHandler {
        id: pinch
        target: null
        property real lastScale: 1
        onActiveChanged: lastScale = 1
        onActiveScaleChanged: {
            zoomState.scaleAbout(activeScale / lastScale, centroid.position.x, centroid.position.y)
            lastScale = activeScale
        }
    }
    DragHandler {
        target: null
        enabled: zoomState.zoomed
        property point lastTranslation: Qt.point(0, 0)
        onActiveChanged: lastTranslation = Qt.point(0, 0)
        onTranslationChanged: {
            zoomState.panBy(translation.x - lastTranslation.x, translation.y - lastTranslation.y)
            lastTranslation = translation
        }
    }
    TapHandler {
        onSingleTapped: eventPoint => area.tapped(eventPoint.position.x, eventPoint.position.y)
        onDoubleTapped: eventPoint => {
            if (area.doubleTapZooms)
                zoomState.toggleAt(eventPoint.position.x, eventPoint.position.y)
        }
    }
    WheelHandler {
        enabled: area.wheelScales
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => zoomState.wheelAbout(event.angleDelta.y, event.x, event.y)
    }
    WheelHandler {
        enabled: area.wheelSteps
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            if (event.angleDelta.y > 0)
                zoomState.zoomIn()
            else if (event.angleDelta.y < 0)
                zoomState.zoomOut()
        }
    }
}
