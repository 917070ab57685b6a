#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace tessaly::features::chat {

// One bar of a drawn waveform.
struct WaveformBar {
    QRectF rect;
    // Of the bar's colour: 1 for the player's bars.
    double alpha = 1.0;
    // Drawn in the played colour.
    bool played = false;

    bool operator==(const WaveformBar&) const = default;
};

// A voice message's bars across the whole box (samples 0..1, shown at least
// at 0.05): as wide as fits between 1.8 and 5.5 px, spread over the width,
// played up to the progress (0..1).
QList<WaveformBar> playerWaveformBars(const QList<double>& samples, QSizeF box, double progress);

// The recorder's live bars, 3.5 px every 6 px, the newest at the right edge
// and older ones fainter; a breathing row of small bars before the first
// level (phase 0..1); all faint when dimmed.
QList<WaveformBar> liveWaveformBars(const QList<double>& samples, QSizeF box, double phase, bool dimmed);

} // namespace tessaly::features::chat
