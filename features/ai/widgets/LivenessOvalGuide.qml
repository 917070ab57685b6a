import QtQuick

// The face hole: everything but the oval is painted in the fill light, the
// oval's outline pulses in the instruction's colour, and a green arc shows
// the challenge's progress.
Canvas {
    id: guide

    property color outlineColor: "white"
    property real progress: 0
    property int fillLight: 0
    // Read when the guide repaints; the pulse alone never repaints it.
    property real pulse: 0

    readonly property var fillColors: [Qt.rgba(0, 0, 0, 0.72), Qt.rgba(1, 0.984, 0.922, 0.88), Qt.rgba(1, 1, 1, 1)]

    onOutlineColorChanged: requestPaint()
    onProgressChanged: requestPaint()
    onFillLightChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    SequentialAnimation on pulse {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1200 }
        NumberAnimation { from: 1; to: 0; duration: 1200 }
    }

    function ovalPath(ctx, cx, cy, rx, ry) {
        ctx.ellipse(cx - rx, cy - ry, 2 * rx, 2 * ry)
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const a = Math.min(0.78 * width, 330)
        const cx = width / 2
        const cy = 0.38 * height
        ctx.beginPath()
        ctx.rect(0, 0, width, height)
        ovalPath(ctx, cx, cy, a / 2, 1.36 * a / 2)
        ctx.fillStyle = fillColors[Math.max(0, Math.min(2, fillLight))]
        ctx.fillRule = Qt.OddEvenFill
        ctx.fill()

        ctx.beginPath()
        ovalPath(ctx, cx, cy, a / 2, 1.36 * a / 2)
        ctx.strokeStyle = outlineColor
        ctx.lineWidth = 3.5 + pulse
        ctx.stroke()

        const share = Math.max(0, Math.min(1, progress))
        if (share > 0) {
            // The arc runs clockwise from the top along the oval grown by 6 px.
            const rx = a / 2 + 6
            const ry = 1.36 * a / 2 + 6
            ctx.beginPath()
            const steps = 90
            for (let i = 0; i <= steps; ++i) {
                const angle = -Math.PI / 2 + share * 2 * Math.PI * i / steps
                const x = cx + rx * Math.cos(angle)
                const y = cy + ry * Math.sin(angle)
                if (i === 0)
                    ctx.moveTo(x, y)
                else
                    ctx.lineTo(x, y)
            }
            ctx.strokeStyle = "#10B981"
            ctx.lineWidth = 5
            ctx.lineCap = "round"
            ctx.stroke()
        }
    }
}
