/*
 * Computes bar rectangles for two waveforms without drawing anything. The player's bars stretch
 * over the full width, while the live ones keep a fixed pitch and are anchored to the right edge.
 * Bars are centred vertically, and a box without area or samples for the player gives an empty
 * list.
 */
#include "features/chat/voice/voice_waveform_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::features::chat {

QList<WaveformBar> playerWaveformBars(const QList<double>& samples, QSizeF box, double progress)
{
    QList<WaveformBar> bars;
    const qsizetype n = samples.size();
    const double width = box.width();
    const double height = box.height();
    if (n == 0 || width <= 0 || height <= 0)
        return bars;
    // At 200 px, 40 samples give (200 - 78) / 40 = 3.05 px bars with 2 px gaps. Ten samples would
    // give 18.2, cut to 5.5, and the gap grows to about 16.1 so that the row still fills the
    // width.
    const double barWidth = std::clamp((width - 2.0 * double(n - 1)) / double(n), 1.8, 5.5);
    const double gap = n > 1 ? (width - barWidth * double(n)) / double(n - 1) : 2.0;
    bars.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = double(i) * (gap + barWidth);
        const double barHeight = std::clamp(std::clamp(samples[i], 0.05, 1.0) * (height - 4), 4.0, height - 4);
        // A bar turns played when the progress reaches its middle, so at progress 0 none is.
        const bool played = (x + barWidth / 2) / width <= progress;
        bars.append({QRectF(x, (height - barHeight) / 2, barWidth, barHeight), 1.0, played});
    }
    return bars;
}

QList<WaveformBar> liveWaveformBars(const QList<double>& samples, QSizeF box, double phase, bool dimmed)
{
    constexpr double kBarWidth = 3.5;
    constexpr double kStep = 6.0;
    QList<WaveformBar> bars;
    const double width = box.width();
    const double height = box.height();
    const int count = width > 0 ? int(std::floor(width / kStep)) : 0;
    if (count <= 0)
        return bars;
    if (samples.isEmpty()) {
        for (int i = 0; i < count; ++i) {
            // Heights run from 4 to 9 px. Phases 0 and 1 give the same row, so the animation can
            // loop without a jump.
            const double barHeight = std::abs(std::sin(i / 4.0 + 2 * std::numbers::pi * phase)) * 5 + 4;
            bars.append({QRectF(kStep * i, (height - barHeight) / 2, kBarWidth, barHeight), 0.22, false});
        }
        return bars;
    }
    const QList<double> kept = samples.size() > count ? samples.mid(samples.size() - count) : samples;
    const qsizetype n = kept.size();
    for (qsizetype i = 0; i < n; ++i) {
        const double barHeight = std::clamp(std::clamp(kept[i], 0.04, 1.0) * (height - 6), 4.0, height - 4);
        // With four bars the alphas are 0.35, 0.51, 0.68 and 0.84, oldest first.
        const double alpha = dimmed ? 0.25 : std::clamp(double(i) / double(n) * 0.65 + 0.35, 0.2, 1.0);
        bars.append({QRectF(width - kStep * double(n) + kStep * double(i), (height - barHeight) / 2, kBarWidth,
                            barHeight),
                     alpha, false});
    }
    return bars;
}

} // namespace tessaly::features::chat
