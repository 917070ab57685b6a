import QtQuick
import Tessaly.Social

// One of the six story backgrounds, by preset number 0 to 5: a gradient
// from the top left to the bottom right through three colours, in a
// rectangle with rounded corners (a circle when the radius is half the side).
Canvas {
    id: fill

    property int preset: 0
    property real radius: 0
    readonly property var chosen: StoryGradients.colours(preset)

    onChosenChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const context = getContext("2d")
        context.reset()
        const r = Math.min(radius, width / 2, height / 2)
        const shade = context.createLinearGradient(0, 0, width, height)
        shade.addColorStop(0, chosen[0])
        shade.addColorStop(0.5, chosen[1])
        shade.addColorStop(1, chosen[2])
        context.fillStyle = shade
        context.beginPath()
        context.moveTo(r, 0)
        context.arcTo(width, 0, width, height, r)
        context.arcTo(width, height, 0, height, r)
        context.arcTo(0, height, 0, 0, r)
        context.arcTo(0, 0, width, 0, r)
        context.closePath()
        context.fill()
    }
}
