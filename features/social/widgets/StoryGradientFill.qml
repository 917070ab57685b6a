import QtQuick

// One of the six story backgrounds, by preset number 0 to 5: a gradient
// from the top left to the bottom right through three colours, in a
// rectangle with rounded corners (a circle when the radius is half the side).
Canvas {
    id: fill

    property int preset: 0
    property real radius: 0
    readonly property var colours: [["#1E3A8A", "#3B82F6", "#8B5CF6"], ["#7C2D12", "#EA580C", "#F43F5E"],
                                    ["#064E3B", "#059669", "#0EA5E9"], ["#311042", "#7E22CE", "#EC4899"],
                                    ["#0F172A", "#1E293B", "#3B82F6"], ["#881337", "#E11D48", "#F59E0B"]]
    readonly property var chosen: colours[Math.max(0, Math.min(5, preset))]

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
